#pragma once
// The text of a line edit as screen readers read and change it, on the edit's
// public interface (Qt keeps its own implementation private): for widgets
// whose accessible interface replaces Qt's but whose text is a line edit's.

#include <QAccessible>
#include <QFontMetrics>
#include <QLineEdit>

class LineEditText : public QAccessibleTextInterface, public QAccessibleEditableTextInterface
{
public:
    QString text(int startOffset, int endOffset) const override
    {
        return Edit().text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(Edit().text().size()); }

    int cursorPosition() const override { return Edit().cursorPosition(); }
    void setCursorPosition(int position) override { Edit().setCursorPosition(position); }

    int selectionCount() const override { return Edit().hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && Edit().hasSelectedText()) {
            *startOffset = Edit().selectionStart();
            *endOffset = Edit().selectionEnd();
        }
    }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Edit().deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            Edit().setSelection(startOffset, endOffset - startOffset);
    }

    // The edit tells where its cursor stands; a character stands off it by
    // the advance of the text between them.
    QRect characterRect(int offset) const override
    {
        const QString text = Edit().text();
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics metrics(Edit().font());
        const QRect cursor = Edit().inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int left = cursor.center().x() + metrics.horizontalAdvance(text.left(offset)) -
                         metrics.horizontalAdvance(text.left(Edit().cursorPosition()));
        const QRect place(left, cursor.top(), metrics.horizontalAdvance(text.at(offset)),
                          metrics.height());
        return {Edit().mapToGlobal(place.topLeft()), place.size()};
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return Edit().cursorPositionAt(Edit().mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        Edit().setCursorPosition(endIndex);
        Edit().setCursorPosition(startIndex);
    }

    // A line edit has no text attributes.
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    void deleteText(int startOffset, int endOffset) override
    {
        Edit().setText(Edit().text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString &text) override
    {
        Edit().setText(Edit().text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        Edit().setText(Edit().text().replace(startOffset, endOffset - startOffset, text));
    }

protected:
    virtual QLineEdit &Edit() const = 0;
};

/*
 * Gives Qt's accessibility layer its own interfaces for SpinEdit and ImageView. Once
 * InstallToolkitAccessibility has registered the factory, Qt hands it an object and a class name
 * and gets a new interface, or null to look elsewhere. For a spin edit that interface keeps no
 * copy of the text or value: it asks the widget on each call, and edits go through the inner
 * QLineEdit, so they raise the same change signals as typing. AnnounceValueChanges covers the
 * other direction, from the box to the screen reader.
 */
#include "toolkit/ToolkitAccessibility.h"

#include "toolkit/ImageView.h"
#include "toolkit/SpinEdit.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace
{

// The text of a line edit as screen readers read and change it, on the edit's
// public interface: Qt keeps its own implementation private.
class LineEditText : public QAccessibleTextInterface, public QAccessibleEditableTextInterface
{
public:
    QString text(int startOffset, int endOffset) const override
    {
        // Offsets are half-open and mid() takes a length: 1 to 3 of "1234" gives "23".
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
        // A line edit has at most one selection, so adding one replaces what was selected.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Edit().deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // QLineEdit wants a start and a length, so 2 to 5 becomes start 2, length 3.
        if (selectionIndex == 0)
            Edit().setSelection(startOffset, endOffset - startOffset);
    }

    // The edit tells where its cursor stands; a character stands off it by
    // the advance of the text between them.
    QRect characterRect(int offset) const override
    {
        const QString text = Edit().text();
        // The offset just past the last character is a valid cursor position but has no character,
        // so it gets an empty rectangle.
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics metrics(Edit().font());
        const QRect cursor = Edit().inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // With the cursor at 3 in "1234", the character at 1 starts at the cursor's x plus the
        // advance of "1" minus that of "123", which is two digits to its left. Measuring from the
        // cursor takes in any horizontal scrolling of the edit.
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
        // Moving the cursor makes the edit scroll to it. The end goes first and the start last, so
        // the start is in view even when the range is wider than the edit, and the cursor stays
        // there.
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
        // setText() replaces the whole text, which leaves the cursor at the end, and emits
        // textChanged only when the text differs.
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
    // The widget's edit, supplied by the derived class; every method above works through it.
    virtual QLineEdit &Edit() const = 0;
};

// A spin button: the value the program reads from the text, the range and the
// step, and the text itself, typed or not.
class SpinEditAccessible : public QAccessibleWidget,
                           public QAccessibleValueInterface,
                           public LineEditText
{
public:
    explicit SpinEditAccessible(SpinEdit *spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}

    using LineEditText::text;
    QString text(QAccessible::Text kind) const override
    {
        // The raw text, so a box holding "abc" reads as "abc" here while currentValue() gives
        // MinValue.
        if (kind == QAccessible::Value)
            return Edit().text();
        return QAccessibleWidget::text(kind);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        switch (type) {
        case QAccessible::ValueInterface:
            // The result is a void pointer, so each base must be cast to explicitly: the bases lie
            // at different addresses within the object, and a plain this would be read as the
            // wrong interface.
            return static_cast<QAccessibleValueInterface *>(this);
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface *>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface *>(this);
        default:
            return QAccessibleWidget::interface_cast(type);
        }
    }

    // Not clamped: 250 typed into a box of 0 to 100 is reported as 250 until the box is left.
    QVariant currentValue() const override { return Spin()->Value(); }
    QVariant minimumValue() const override { return Spin()->MinValue(); }
    QVariant maximumValue() const override { return Spin()->MaxValue(); }
    QVariant minimumStepSize() const override { return Spin()->Increment(); }

    // A value set by an assistive tool is put within the range, as a step is.
    void setCurrentValue(const QVariant &value) override
    {
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        // NaN would pass through the clamp unchanged, and its conversion to an integer is
        // undefined.
        if (!isNumber || std::isnan(number))
            return;
        // Rounding and clamping are done in double, before the cast, so a huge number cannot
        // overflow int32_t. In a range of 0 to 100, 41.6 becomes 42 and 1e12 becomes 100.
        const double inRange =
            std::clamp(std::round(number), double(Spin()->MinValue()), double(Spin()->MaxValue()));
        Spin()->SetValue(static_cast<int32_t>(inRange));
    }

private:
    SpinEdit *Spin() const { return static_cast<SpinEdit *>(widget()); }
    QLineEdit &Edit() const override { return *Spin()->Editor(); }
};

// Qt asks with the name of each class of the object in turn, the most derived
// first.
QAccessibleInterface *ToolkitInterface(const QString &className, QObject *object)
{
    // The name must match exactly. Qt takes over the interface returned and deletes it.
    if (className == QLatin1String(SpinEdit::staticMetaObject.className()))
        return new SpinEditAccessible(static_cast<SpinEdit *>(object));
    if (className == QLatin1String(ImageView::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<ImageView *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

void InstallToolkitAccessibility()
{
    // A static local is initialised once, so later calls do not install the factory again.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(ToolkitInterface);
        return true;
    }();
}

void AnnounceValueChanges(SpinEdit &spin)
{
    // The spin edit is also the context object, so the connection ends with it and the captured
    // reference cannot outlive it.
    QObject::connect(&spin, &SpinEdit::changed, &spin, [&spin] {
        QAccessibleValueChangeEvent event(&spin, spin.Value());
        QAccessible::updateAccessibility(&event);
    });
}

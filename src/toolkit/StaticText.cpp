#include "toolkit/StaticText.h"

#include <QFontMetrics>

StaticText::StaticText(const QString &caption, const QFont &font, QWidget *parent)
    : QLabel(caption, parent)
{
    setFont(font);
    setMargin(kBorder);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    adjustSize();
}

// QLabel would round every glyph's width up and add the bearings; the
// caption takes the room its characters advance by, as text in a line does.
QSize StaticText::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()), metrics.height()) +
           QSize(2 * kBorder, 2 * kBorder);
}

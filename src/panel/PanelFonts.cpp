#include "panel/PanelFonts.h"

namespace
{

QFont PanelFace(int pixelHeight)
{
    static const bool substituted = [] {
        // Arial, which a Windows system has, has the same widths.
        QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Arial"});
        return true;
    }();
    Q_UNUSED(substituted);
    QFont font("MS Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace

// With full hinting the stand-in's digits take 6 pixels and its blanks 3, as
// the layout's do: the grid's column numbers then stand over their columns.
QFont FormFont()
{
    QFont font = PanelFace(10);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// At 15 pixels the stand-in is about a tenth wider than the layout's face.
// Hinting only vertically keeps the widths the same on every desktop.
QFont LabelFont()
{
    QFont font = PanelFace(15);
    font.setStretch(90);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

QFont GridMarkFont()
{
    QFont font = PanelFace(13);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

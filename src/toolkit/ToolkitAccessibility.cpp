#include "toolkit/ToolkitAccessibility.h"

#include "toolkit/ImageView.h"
#include "toolkit/SpinEdit.h"

#include <QAccessibleWidget>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace
{

class SpinEditAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit SpinEditAccessible(SpinEdit *spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}

    // The text as it stands, typed or not.
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return Spin()->Editor()->text();
        return QAccessibleWidget::text(kind);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The value the program reads from the text.
    QVariant currentValue() const override { return Spin()->Value(); }
    QVariant minimumValue() const override { return Spin()->MinValue(); }
    QVariant maximumValue() const override { return Spin()->MaxValue(); }
    QVariant minimumStepSize() const override { return Spin()->Increment(); }

    // A value set by an assistive tool is put within the range, as a step is.
    void setCurrentValue(const QVariant &value) override
    {
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        if (!isNumber || std::isnan(number))
            return;
        const double inRange =
            std::clamp(std::round(number), double(Spin()->MinValue()), double(Spin()->MaxValue()));
        Spin()->SetValue(static_cast<int32_t>(inRange));
    }

private:
    SpinEdit *Spin() const { return static_cast<SpinEdit *>(widget()); }
};

// Qt asks with the name of each class of the object in turn, the most derived
// first.
QAccessibleInterface *ToolkitInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(SpinEdit::staticMetaObject.className()))
        return new SpinEditAccessible(static_cast<SpinEdit *>(object));
    if (className == QLatin1String(ImageView::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<ImageView *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

void InstallToolkitAccessibility()
{
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(ToolkitInterface);
        return true;
    }();
}

void AnnounceValueChanges(SpinEdit &spin)
{
    QObject::connect(&spin, &SpinEdit::changed, &spin, [&spin] {
        QAccessibleValueChangeEvent event(&spin, spin.Value());
        QAccessible::updateAccessibility(&event);
    });
}

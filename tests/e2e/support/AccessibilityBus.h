#pragma once
// The desktop's accessibility bus as a screen reader finds it, private to one
// test process: a session bus of its own, the accessibility bus launcher on it
// with a screen reader marked as running (as Orca marks it), the registry, and
// this process connected through libatspi, the library screen readers use.
// libatspi connects once per process, so a process holds one of these.

#include "e2e/support/ChildProcess.h"

#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <atspi/atspi.h>

#include <memory>
#include <optional>
#include <vector>

class AccessibilityBus
{
public:
    // launcher: the path of at-spi-bus-launcher.
    explicit AccessibilityBus(const QString &launcher);
    ~AccessibilityBus();

    AccessibilityBus(const AccessibilityBus &) = delete;
    AccessibilityBus &operator=(const AccessibilityBus &) = delete;

    // Empty once the buses run and this process is connected to them.
    const QString &Problem() const { return problem_; }

    // environment with this session bus in place of any other, for a program
    // that is to talk to the screen reader.
    QProcessEnvironment ForProgram(QProcessEnvironment environment) const;

private:
    QString StartSessionBus();
    QString StartLauncher(const QString &launcher);
    QString Connect();

    QTemporaryDir dir_;
    QProcessEnvironment environment_;
    QString sessionAddress_;
    std::unique_ptr<ChildProcess> sessionBus_, launcher_;
    QString problem_;
    bool connected_ = false;
};

// Hands libatspi the messages that arrived on the bus: events reach their
// listeners only here.
void DeliverBusEvents();

// A value interface's numbers; NaN where a read failed.
struct BusValue {
    double current, minimum, maximum, step;

    bool operator==(const BusValue &) const = default;
};

// One object on the accessibility bus, read afresh at every call as a screen
// reader reads it.
class BusObject
{
public:
    // Takes over the reference.
    explicit BusObject(AtspiAccessible *object);

    QString Name() const;
    QString Description() const;
    AtspiRole Role() const;
    bool Has(AtspiStateType state) const;
    // The kinds of its relations to other objects.
    std::vector<AtspiRelationType> Relations() const;
    std::optional<BusValue> Value() const;
    // The whole of its text; none without a text interface.
    std::optional<QString> Text() const;
    // Its place on the screen; empty when it has none.
    QRect Extents() const;

    std::vector<BusObject> Children() const;
    // Every object below it, depth first.
    std::vector<BusObject> Descendants() const;

    AtspiAccessible *Get() const { return object_.get(); }

private:
    std::shared_ptr<AtspiAccessible> object_;
};

// The application that process runs, once it has joined the bus.
std::optional<BusObject> FindApplication(qint64 processId);

// The value changes a screen reader hears: each
// object:property-change:accessible-value event, with the name of its source
// and the value the source reports when the event arrives, as Orca reads it.
struct ValueChange {
    QString source;
    double value;

    bool operator==(const ValueChange &) const = default;
};

class ValueChanges
{
public:
    // Listens from now on; the bus must be connected.
    ValueChanges();
    ~ValueChanges();

    ValueChanges(const ValueChanges &) = delete;
    ValueChanges &operator=(const ValueChanges &) = delete;

    // Empty once the registry knows of the listener.
    const QString &Problem() const { return problem_; }
    // What has arrived so far; DeliverBusEvents() brings in the rest.
    const std::vector<ValueChange> &Heard() const { return heard_; }

private:
    static void Record(AtspiEvent *event, void *self);

    AtspiEventListener *listener_ = nullptr;
    std::vector<ValueChange> heard_;
    QString problem_;
};

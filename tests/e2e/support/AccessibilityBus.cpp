/*
 * Brings up a private session bus, then the accessibility launcher on it, then this process's
 * libatspi connection, and reads objects and value changes through that connection. Each start
 * step runs only if the one before it left no problem text, because it needs the address obtained
 * there. Objects are wrapped in counted references, and value events are recorded as the main
 * context dispatches them.
 */
#include "e2e/support/AccessibilityBus.h"

#include "e2e/support/Polling.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFile>

#include <cmath>
#include <limits>

namespace
{

const QString kLauncherService = "org.a11y.Bus";
const QString kTestConnection = "quillmere-accessibility-test";

// Takes over a string libatspi allocated.
QString TakeString(gchar *text)
{
    // A null text becomes an empty string here, and g_free() ignores null, so callers need no
    // check of their own.
    const QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

// NaN when the call failed, so that no failure passes for a number.
double NumberOrNaN(double number, GError *error)
{
    if (!error)
        return number;
    // The error is owned here and must be freed. NaN is unequal even to itself, so a BusValue
    // holding one matches no expected value.
    g_error_free(error);
    return std::numeric_limits<double>::quiet_NaN();
}

QString FirstLineOfOutput(QProcess &process)
{
    // The line may arrive in pieces, so the output is gathered across polls. If no newline comes
    // in time, indexOf() gives -1 and left(-1) is empty, which StartSessionBus() takes as a
    // failure.
    QByteArray output;
    WaitUntil([&] {
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
        return output.contains('\n');
    });
    return QString::fromUtf8(output.left(output.indexOf('\n'))).trimmed();
}

QString Read(const QString &path)
{
    // A log that cannot be opened reads as empty, which only leaves the failure message without
    // its detail.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

} // namespace

AccessibilityBus::AccessibilityBus(const QString &launcher)
{
    if (!dir_.isValid()) {
        problem_ = "no scratch directory";
        return;
    }
    // Nothing may reach the user's own desktop: no display, no session bus,
    // no stored settings.
    environment_ = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"})
        environment_.remove(name);
    // The directory also holds the bus socket and both logs.
    environment_.insert("XDG_RUNTIME_DIR", dir_.path());
    environment_.insert("GSETTINGS_BACKEND", "memory");
    problem_ = StartSessionBus();
    if (problem_.isEmpty())
        problem_ = StartLauncher(launcher);
    if (problem_.isEmpty())
        problem_ = Connect();
}

AccessibilityBus::~AccessibilityBus()
{
    // atspi_exit() pairs only with a successful atspi_init(). The members go afterwards in reverse
    // order of declaration: the launcher ends before the session bus it talks to, and the scratch
    // directory is removed last.
    if (connected_)
        atspi_exit();
    QDBusConnection::disconnectFromBus(kTestConnection);
}

QProcessEnvironment AccessibilityBus::ForProgram(QProcessEnvironment environment) const
{
    // Works on a copy of the caller's environment, so the display set there stays as it is.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", sessionAddress_);
    // The program is to find the screen reader as on a desktop, through the
    // launcher's status, not because the environment forces it.
    environment.remove("AT_SPI_BUS_ADDRESS");
    environment.remove("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    return environment;
}

QString AccessibilityBus::StartSessionBus()
{
    // With --nofork the daemon remains the process that ChildProcess started and can end. It
    // prints its address to standard output, which stays readable, while its errors go to the log.
    sessionBus_ =
        std::make_unique<ChildProcess>("dbus-daemon",
                                       QStringList{"--session", "--nofork", "--print-address=1",
                                                   "--address=unix:dir=" + dir_.path()},
                                       environment_, dir_.filePath("session-bus.log"));
    if (sessionBus_->Started())
        sessionAddress_ = FirstLineOfOutput(sessionBus_->Process());
    if (sessionAddress_.isEmpty())
        return "the session bus did not start: " + Read(dir_.filePath("session-bus.log"));
    // The launcher is started with environment_, so the address must be in it before
    // StartLauncher() runs.
    environment_.insert("DBUS_SESSION_BUS_ADDRESS", sessionAddress_);
    return {};
}

// The launcher owns its name once it is ready; asking for the address any
// earlier would make the bus start a second launcher of its own.
QString AccessibilityBus::StartLauncher(const QString &launcher)
{
    launcher_ = std::make_unique<ChildProcess>(
        launcher, QStringList{"--launch-immediately", "--screen-reader=1"}, environment_,
        dir_.filePath("launcher.log"));
    QDBusConnection session = QDBusConnection::connectToBus(sessionAddress_, kTestConnection);
    // The order of the tests matters: interface() is null on a connection that failed, so
    // isConnected() has to be asked first.
    if (!launcher_->Started() || !session.isConnected() ||
        !WaitUntil([&] { return session.interface()->isServiceRegistered(kLauncherService); }))
        return "the accessibility bus launcher did not start: " +
               Read(dir_.filePath("launcher.log"));
    const QDBusReply<QString> address = session.call(QDBusMessage::createMethodCall(
        kLauncherService, "/org/a11y/bus", kLauncherService, "GetAddress"));
    if (!address.isValid() || address.value().isEmpty())
        return "no accessibility bus: " + address.error().message();
    // libatspi reads these when it connects.
    qputenv("AT_SPI_BUS_ADDRESS", address.value().toUtf8());
    // This changes the test process's own environment and must come before Connect(). An
    // environment copied from this process later carries both addresses; ForProgram() replaces
    // this one and removes the other.
    qputenv("DBUS_SESSION_BUS_ADDRESS", sessionAddress_.toUtf8());
    return {};
}

QString AccessibilityBus::Connect()
{
    // The result is 0 on success and 1 when libatspi is already initialised, so a second bus in a
    // connected process reports a problem here.
    if (atspi_init() != 0)
        return "libatspi did not connect to the accessibility bus";
    connected_ = true;
    return {};
}

void DeliverBusEvents()
{
    // FALSE keeps the call from blocking: the loop dispatches what is pending and returns at once
    // when there is nothing, so callers that expect an event have to poll.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// Copies of a BusObject share this one reference, which is released with the last of them.
BusObject::BusObject(AtspiAccessible *object) : object_(object, g_object_unref) {}

QString BusObject::Name() const
{
    return TakeString(atspi_accessible_get_name(Get(), nullptr));
}

QString BusObject::Description() const
{
    return TakeString(atspi_accessible_get_description(Get(), nullptr));
}

AtspiRole BusObject::Role() const
{
    return atspi_accessible_get_role(Get(), nullptr);
}

bool BusObject::Has(AtspiStateType state) const
{
    AtspiStateSet *states = atspi_accessible_get_state_set(Get());
    const bool has = atspi_state_set_contains(states, state);
    g_object_unref(states);
    return has;
}

std::vector<AtspiRelationType> BusObject::Relations() const
{
    std::vector<AtspiRelationType> kinds;
    GArray *relations = atspi_accessible_get_relation_set(Get(), nullptr);
    if (!relations)
        return kinds;
    for (guint i = 0; i < relations->len; ++i) {
        AtspiRelation *relation = g_array_index(relations, AtspiRelation *, i);
        kinds.push_back(atspi_relation_get_relation_type(relation));
        // Each relation carries a reference of its own, which freeing the array does not release.
        g_object_unref(relation);
    }
    g_array_free(relations, TRUE);
    return kinds;
}

std::optional<BusValue> BusObject::Value() const
{
    AtspiValue *value = atspi_accessible_get_value_iface(Get());
    if (!value)
        return std::nullopt;
    GError *errors[4] = {};
    const BusValue numbers{
        NumberOrNaN(atspi_value_get_current_value(value, &errors[0]), errors[0]),
        NumberOrNaN(atspi_value_get_minimum_value(value, &errors[1]), errors[1]),
        NumberOrNaN(atspi_value_get_maximum_value(value, &errors[2]), errors[2]),
        NumberOrNaN(atspi_value_get_minimum_increment(value, &errors[3]), errors[3]),
    };
    g_object_unref(value);
    return numbers;
}

std::optional<QString> BusObject::Text() const
{
    AtspiText *text = atspi_accessible_get_text_iface(Get());
    if (!text)
        return std::nullopt;
    // An end offset of -1 means up to the end of the text.
    const QString whole = TakeString(atspi_text_get_text(text, 0, -1, nullptr));
    g_object_unref(text);
    return whole;
}

QRect BusObject::Extents() const
{
    AtspiComponent *component = atspi_accessible_get_component_iface(Get());
    if (!component)
        return {};
    AtspiRect *rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
    // Released before the null check, so that both ways out give the component back.
    g_object_unref(component);
    if (!rect)
        return {};
    const QRect extents(rect->x, rect->y, rect->width, rect->height);
    g_boxed_free(ATSPI_TYPE_RECT, rect);
    return extents;
}

std::vector<BusObject> BusObject::Children() const
{
    std::vector<BusObject> children;
    const int count = atspi_accessible_get_child_count(Get(), nullptr);
    // A child that cannot be fetched is skipped, so the list may be shorter than the count; a
    // count of zero or less gives an empty list.
    for (int i = 0; i < count; ++i)
        if (AtspiAccessible *child = atspi_accessible_get_child_at_index(Get(), i, nullptr))
            children.emplace_back(child);
    return children;
}

std::vector<BusObject> BusObject::Descendants() const
{
    std::vector<BusObject> descendants;
    for (const BusObject &child : Children()) {
        // The object goes in ahead of what lies below it: a child A with A1 and A2, followed by a
        // child B, gives A, A1, A2, B.
        descendants.push_back(child);
        for (BusObject &below : child.Descendants())
            descendants.push_back(std::move(below));
    }
    return descendants;
}

std::optional<BusObject> FindApplication(qint64 processId)
{
    std::optional<BusObject> application;
    WaitUntil([&] {
        DeliverBusEvents();
        // The desktop's children are the applications on the bus; they are listed again in each
        // round, as the program may join late. Matching by process id finds the very process that
        // was started, whatever its name.
        const BusObject desktop(atspi_get_desktop(0));
        for (const BusObject &candidate : desktop.Children())
            if (atspi_accessible_get_process_id(candidate.Get(), nullptr) == processId)
                application = candidate;
        return application.has_value();
    });
    return application;
}

ValueChanges::ValueChanges()
{
    // The listener keeps a bare pointer to this object, so the object must stay at its address
    // until the destructor deregisters it.
    listener_ = atspi_event_listener_new(&ValueChanges::Record, this, nullptr);
    GError *error = nullptr;
    if (!atspi_event_listener_register(listener_, "object:property-change:accessible-value",
                                       &error)) {
        // A refusal may come without an error set, hence the fallback text.
        problem_ = error ? QString::fromUtf8(error->message) : "the registry refused";
        if (error)
            g_error_free(error);
    }
}

ValueChanges::~ValueChanges()
{
    // The event name must equal the one registered. This still needs the connection, so a
    // ValueChanges has to be destroyed before its AccessibilityBus.
    atspi_event_listener_deregister(listener_, "object:property-change:accessible-value", nullptr);
    g_object_unref(listener_);
}

void ValueChanges::Record(AtspiEvent *event, void *self)
{
    // BusObject takes over a reference, while the event keeps its own until it is freed below; the
    // extra one keeps the count even.
    const BusObject source(static_cast<AtspiAccessible *>(g_object_ref(event->source)));
    const std::optional<BusValue> value = source.Value();
    // The value is read at dispatch, not taken from the event: if 25 is followed by 30 before the
    // first event is handled, both entries say 30. A source without a value interface is recorded
    // as NaN.
    static_cast<ValueChanges *>(self)->heard_.push_back(
        {source.Name(), value ? value->current : std::numeric_limits<double>::quiet_NaN()});
    // The callback owns the event it is given.
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

/*
 * Turns registered shortcuts into a bound session on the desktop portal and routes its press
 * signals back to the installed handler. Control moves through asynchronous answers: the
 * constructor's version query ends in probed(), a zero-delay timer starts makeSession(), and its
 * two portal calls, one inside the other's answer, end in bound(). state_ records how far this has
 * got and decides whether a registration is accepted. entries_ holds the live registrations, while
 * sessionKeys_ only grows and is what each new session is built from. The shortcut's name links
 * the steps: it is the identifier sent out, listed in the binding answer and carried by each
 * press.
 */
#include "hotkeys/PortalHotKeys.h"

#include "log/Log.h"
#include "portal/PortalRequest.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QKeySequence>
#include <QSet>
#include <algorithm>
#include <array>
#include <utility>

namespace Platform::HotKeys::PortalTypes {
// One entry of the portal's a(sa{sv}) shortcut lists: an identifier and its properties.
struct Shortcut {
    QString id;
    QVariantMap properties;
};
using Shortcuts = QList<Shortcut>;

// The order of the members written here gives the D-Bus signature (sa{sv}); the reader below must
// take them in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}
} // namespace Platform::HotKeys::PortalTypes

// QVariant::fromValue() and the QtDBus registration both need these declarations, and they have to
// stand outside the namespace.
Q_DECLARE_METATYPE(Platform::HotKeys::PortalTypes::Shortcut)
Q_DECLARE_METATYPE(Platform::HotKeys::PortalTypes::Shortcuts)

namespace Platform::HotKeys {

using PortalTypes::Shortcut;
using PortalTypes::Shortcuts;

namespace {
constexpr const char* kInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kSessionInterface = "org.freedesktop.portal.Session";

// Keys whose symbol name is not their character, as the portal's trigger strings spell them.
constexpr std::array<std::pair<Qt::Key, const char*>, 17> kKeyNames{{
    {Qt::Key_Escape, "Escape"},
    {Qt::Key_Tab, "Tab"},
    {Qt::Key_Backspace, "BackSpace"},
    {Qt::Key_Return, "Return"},
    {Qt::Key_Enter, "KP_Enter"},
    {Qt::Key_Insert, "Insert"},
    {Qt::Key_Delete, "Delete"},
    {Qt::Key_Pause, "Pause"},
    {Qt::Key_Print, "Print"},
    {Qt::Key_Home, "Home"},
    {Qt::Key_End, "End"},
    {Qt::Key_Left, "Left"},
    {Qt::Key_Up, "Up"},
    {Qt::Key_Right, "Right"},
    {Qt::Key_Down, "Down"},
    {Qt::Key_PageUp, "Prior"},
    {Qt::Key_PageDown, "Next"},
}};

// Letters and digits come first because their code is their character: Key_K is 'K' and becomes
// "k". The table has to come before the fallback, since Qt's own text differs from it for some
// keys, such as "Esc" for Escape.
QString keyName(Qt::Key key)
{
    const int code = static_cast<int>(key);
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
        return QString(QChar(code)).toLower();
    if (code == Qt::Key_Space)
        return QStringLiteral("space");
    // Qt numbers the function keys in sequence, so Key_F5 lies 4 past Key_F1 and gives "F5".
    if (code >= Qt::Key_F1 && code <= Qt::Key_F35)
        return QStringLiteral("F%1").arg(code - Qt::Key_F1 + 1);
    for (const auto& [qtKey, name] : kKeyNames)
        if (qtKey == key)
            return QLatin1String(name);
    return QKeySequence(key).toString(QKeySequence::PortableText);
}

QString sessionPath(const QVariant& value)
{
    // The handle is a string in the portal's documents and an object path in some backends.
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

// The identifiers of a Response's "shortcuts" list.
QSet<QString> shortcutIds(const QVariant& value)
{
    QSet<QString> ids;
    // A missing entry is an invalid QVariant and ends here too; the empty set it yields is read by
    // bound() as no key left out.
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return ids;
    Shortcuts listed;
    // QtDBus leaves a nested type like this one undecoded inside a variant map, so the list is
    // unpacked here, each element through the operator above.
    qvariant_cast<QDBusArgument>(value) >> listed;
    for (const Shortcut& shortcut : listed)
        ids.insert(shortcut.id);
    return ids;
}
} // namespace

QString portalTrigger(QKeyCombination keys)
{
    QString trigger;
    const Qt::KeyboardModifiers modifiers = keys.keyboardModifiers();
    // The words are appended in this fixed order whatever way the combination was built: Shift,
    // Ctrl and K together give "CTRL+SHIFT+k". A modifier outside these four, such as the keypad
    // flag, adds nothing.
    for (const auto& [modifier, word] : {std::pair{Qt::ControlModifier, "CTRL+"}, std::pair{Qt::AltModifier, "ALT+"},
                                         std::pair{Qt::ShiftModifier, "SHIFT+"}, std::pair{Qt::MetaModifier, "LOGO+"}})
        if (modifiers & modifier)
            trigger += QLatin1String(word);
    return trigger + keyName(keys.key());
}

PortalHotKeys::PortalHotKeys(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus))
{
    // QtDBus can only marshal types it has registered, so both must be known before makeSession()
    // puts the list into a call.
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<Shortcuts>();
    batch_.setSingleShot(true);
    batch_.setInterval(0);
    connect(&batch_, &QTimer::timeout, this, &PortalHotKeys::makeSession);

    // Only the portal's own bus name may deliver presses; the session is checked in the slot.
    bus_.connect(QLatin1String(PortalRequest::kService), QLatin1String(PortalRequest::kPath), QLatin1String(kInterface),
                 QStringLiteral("Activated"), this, SLOT(activated(QDBusMessage)));

    // The frontend offers the interface only when a backend of this desktop implements it.
    QDBusMessage get =
        QDBusMessage::createMethodCall(QLatin1String(PortalRequest::kService), QLatin1String(PortalRequest::kPath),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QLatin1String(kInterface) << QStringLiteral("version");
    // The call does not block: the object starts in the probing state and takes registrations
    // until the answer arrives. The watcher is a child of this object, so its callback cannot
    // outlive it.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        // An error reply and a version of 0 both count as no portal; the value is read only when
        // there was no error.
        probed(!reply.isError() && reply.value().variant().toUInt() >= 1);
    });
}

PortalHotKeys::~PortalHotKeys()
{
    closeSession();
}

int PortalHotKeys::installHandler(PressHandler handler)
{
    handler_ = std::move(handler);
    return kOk;
}

void PortalHotKeys::installFailureHandler(FailureHandler handler)
{
    failure_ = std::move(handler);
}

bool PortalHotKeys::available() const
{
    // True while probing as well, when the answer is still unknown; a key accepted then may be
    // refused later through the failure handler.
    return state_ != State::absent && state_ != State::refused;
}

int PortalHotKeys::registerHotKey(const HotKey& key, HotKeyId id, Handle& handle)
{
    if (state_ == State::absent)
        return kUnavailable;
    // The user turned the shortcuts down: asking again for every key would ask again and again.
    if (state_ == State::refused)
        return kRefused;
    // Uniqueness goes by name, not by key combination, because activated() finds the entry by name
    // alone.
    const bool taken = std::any_of(entries_.begin(), entries_.end(),
                                   [&](const auto& entry) { return entry.second.key.name == key.name; });
    if (taken)
        return kBadAccess;
    handle = next_++;
    entries_[handle] = {key, id};
    // A name that was unregistered earlier is still in the session, so registering it again only
    // needs a new entry and causes no rebinding.
    const bool inSession = std::any_of(sessionKeys_.begin(), sessionKeys_.end(),
                                       [&](const HotKey& held) { return held.name == key.name; });
    if (!inSession) {
        sessionKeys_.push_back(key);
        scheduleSession();
    }
    return kOk;
}

void PortalHotKeys::unregisterHotKey(Handle handle)
{
    // The key stays in the session (taking it out would mean binding all over again); its
    // presses find no entry and are dropped.
    entries_.erase(handle);
}

void PortalHotKeys::probed(bool present)
{
    if (!present) {
        qCInfo(Log::app, "global shortcuts: the desktop offers no shortcuts portal");
        setState(State::absent);
        refuseAll(kUnavailable);
        return;
    }
    // The state has to leave probing first, or scheduleSession() would ignore the keys that were
    // registered while the answer was awaited.
    setState(State::idle);
    scheduleSession();
}

void PortalHotKeys::scheduleSession()
{
    // The registrations of one loop turn share one session.
    if (state_ != State::probing && !sessionKeys_.empty())
        batch_.start();
}

void PortalHotKeys::makeSession()
{
    // The timer may have been started before a refusal came in, so the state is checked again when
    // it fires.
    if (state_ == State::absent || state_ == State::refused || sessionKeys_.empty())
        return;
    // Withdraws a request still under way and closes the previous session, so that at most one is
    // held at a time.
    closeSession();
    // Both callbacks below keep this number. If a key is added while session 1 is being made, the
    // counter moves to 2 and a late answer for 1 no longer matches and is ignored.
    const std::uint64_t generation = ++generation_;
    setState(State::binding);

    Shortcuts shortcuts;
    for (const HotKey& key : sessionKeys_)
        shortcuts.push_back({key.name,
                             {{QStringLiteral("description"), key.description},
                              {QStringLiteral("preferred_trigger"), portalTrigger(key.keys)}}});
    QVariantMap options{{QStringLiteral("session_handle_token"), QLatin1String(kSessionToken)},
                        // Desktops that take the shortcuts only here (and bind nothing later) see them.
                        {QStringLiteral("shortcuts"), QVariant::fromValue(shortcuts)}};
    // The list is captured by value, since the second call needs it after this function has
    // returned.
    pending_ = PortalRequest::call(
        bus_, {QLatin1String(kInterface), QStringLiteral("CreateSession"), {}}, std::move(options), this,
        [this, generation, shortcuts](PortalResponse answer) {
            if (generation != generation_)
                return;
            if (!answer.ok()) {
                qCWarning(Log::app, "global shortcuts: the portal made no session (%s)", qUtf8Printable(answer.error));
                setState(State::refused);
                refuseAll(kRefused);
                return;
            }
            session_ = sessionPath(answer.results.value(QStringLiteral("session_handle")));
            // A successful answer without a handle is treated as a refusal: there would be nothing
            // to bind to and nothing to match presses against.
            if (session_.isEmpty()) {
                setState(State::refused);
                refuseAll(kRefused);
                return;
            }
            pending_ = PortalRequest::call(
                bus_,
                {QLatin1String(kInterface),
                 QStringLiteral("BindShortcuts"),
                 {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts), QString()}},
                {}, this, [this, generation](PortalResponse bound) {
                    // The lambda's parameter hides the method of the same name, hence the explicit
                    // this.
                    if (generation == generation_)
                        this->bound(bound.ok(), bound.results);
                });
        });
}

void PortalHotKeys::bound(bool ok, const QVariantMap& results)
{
    pending_ = nullptr;
    if (!ok) {
        qCWarning(Log::app, "global shortcuts: the portal bound no keys");
        // Unlike a failed CreateSession, a failed binding leaves a session open on the desktop,
        // which must be closed here.
        closeSession();
        setState(State::refused);
        refuseAll(kRefused);
        return;
    }
    // A list names the keys the desktop took; an empty one (a desktop that took them when the
    // session was made) leaves them all in place.
    const QSet<QString> taken = shortcutIds(results.value(QStringLiteral("shortcuts")));
    if (!taken.isEmpty()) {
        // Handles are collected first and erased afterwards, because erasing inside the first loop
        // would invalidate its iterator. With entries 1 "a", 2 "b" and 3 "c" and an answer naming
        // "a" and "c", only handle 2 is dropped and reported as refused.
        std::vector<Handle> left;
        for (const auto& [handle, entry] : entries_)
            if (!taken.contains(entry.key.name))
                left.push_back(handle);
        for (const Handle handle : left) {
            entries_.erase(handle);
            if (failure_)
                failure_(handle, kRefused);
        }
    }
    setState(State::bound);
}

void PortalHotKeys::activated(const QDBusMessage& message)
{
    // Activated(o session_handle, s shortcut_id, t timestamp, a{sv} options)
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2 || session_.isEmpty() || !handler_)
        return;
    // The signal subscription does not filter by session, so a press naming a replaced session is
    // dropped here.
    if (qvariant_cast<QDBusObjectPath>(arguments[0]).path() != session_)
        return;
    const QString shortcut = arguments[1].toString();
    for (const auto& [handle, entry] : entries_)
        if (entry.key.name == shortcut) {
            // A copy: the handler may unregister the very key that runs it.
            const HotKeyId id = entry.id;
            handler_(id);
            // The loop must not go on after the handler has run, as it may have changed entries_;
            // names are unique there, so no second match is lost.
            return;
        }
}

void PortalHotKeys::closeSession()
{
    // The pointer is a QPointer and reads as null once the request object has been destroyed.
    if (pending_)
        pending_->cancel();
    pending_ = nullptr;
    if (session_.isEmpty())
        return;
    // The reply is not awaited, which lets the destructor use this method too. The path is cleared
    // only afterwards, as it addresses the call.
    bus_.asyncCall(QDBusMessage::createMethodCall(QLatin1String(PortalRequest::kService), session_,
                                                  QLatin1String(kSessionInterface), QStringLiteral("Close")));
    session_.clear();
}

void PortalHotKeys::setState(State state)
{
    // Rebuilding a session while one is still binding sets the same state again and emits nothing.
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged(state);
}

void PortalHotKeys::refuseAll(int status)
{
    // The map is emptied before any callback runs, so a failure handler that registers or
    // unregisters keys cannot disturb this loop. Callers set the final state first, so a
    // registration made from the handler is turned down at once.
    const std::map<Handle, Entry> refused = std::exchange(entries_, {});
    if (failure_)
        for (const auto& [handle, entry] : refused)
            failure_(handle, status);
}

} // namespace Platform::HotKeys

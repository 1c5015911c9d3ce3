#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

namespace Platform {

// The user's defaults: an INI file under $XDG_CONFIG_HOME, keys exactly as the program names them.
class Preferences {
public:
    // The standard store of the running user.
    static Preferences& standard();
    // A store in a given file (tests, other domains).
    explicit Preferences(const QString& iniPath);

    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    bool contains(const QString& key) const;
    // Writes pending changes to disk now.
    void sync();
    QString fileName() const;

private:
    std::unique_ptr<QSettings> settings_;
};

} // namespace Platform

/*
 * Wraps one QSettings INI file; setValue() and remove() sync right after their change, while reads
 * go straight to QSettings.
 */
#include "settings/Preferences.h"

#include "AppIdentity.h"

#include <QStandardPaths>

namespace Platform {

Preferences& Preferences::standard()
{
    // The path is resolved on the first call and every later call returns this same object, so a
    // change to the config location must come before that first call to have an effect.
    static Preferences store(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                             QStringLiteral("/lumzo/lumzo.conf"));
    return store;
}

Preferences::Preferences(const QString& iniPath) : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{}

QVariant Preferences::value(const QString& key, const QVariant& fallback) const
{
    return settings_->value(key, fallback);
}

void Preferences::setValue(const QString& key, const QVariant& value)
{
    settings_->setValue(key, value);
    settings_->sync();
}

void Preferences::remove(const QString& key)
{
    settings_->remove(key);
    settings_->sync();
}

bool Preferences::contains(const QString& key) const
{
    return settings_->contains(key);
}

void Preferences::sync()
{
    settings_->sync();
}

QString Preferences::fileName() const
{
    return settings_->fileName();
}

} // namespace Platform

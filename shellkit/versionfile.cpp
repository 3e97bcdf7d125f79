/*
 * Reads the update service's version file into a Content and turns dotted version strings into
 * comparable integers: parse decodes the bytes to text and reads its INI values, and runningNumber
 * passes the application's own version through number.
 */
#include "shellkit/versionfile.h"

#include "platform/profile.h"
#include "platform/textcodec.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace VersionFile {

std::optional<Content> parse(const QByteArray &bytes)
{
    // A version file is a few lines of text: binary data is something else.
    if (bytes.contains('\0'))
        return std::nullopt;
    const QString text = TextCodec::decode(bytes).text;
    const auto dispo = iniTextValue(text, QStringLiteral("version"), QStringLiteral("dispo"));
    // One to nine digits always fit an int, so toInt below cannot overflow; a sign, a space or an
    // empty value fails the match.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!dispo || !digits.match(*dispo).hasMatch())
        return std::nullopt;
    Content c;
    c.dispo = dispo->toInt();
    // A missing line becomes an empty string, so info always holds eight entries, line1 first.
    for (int i = 1; i <= 8; ++i)
        c.info << iniTextValue(text, QStringLiteral("info"), QStringLiteral("line%1").arg(i)).value_or(QString());
    return c;
}

int number(const QString &version)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})$"));
    const QRegularExpressionMatch m = form.match(version);
    if (!m.hasMatch())
        return -1;
    // Each part is at most 999, so "5.4.0" gives 5 * 1000000 + 4 * 1000 + 0 = 5004000, and a later
    // version always gives a larger number.
    return m.captured(1).toInt() * 1000000 + m.captured(2).toInt() * 1000 + m.captured(3).toInt();
}

QString runningVersion()
{
    return QCoreApplication::applicationVersion();
}

int runningNumber()
{
    return number(runningVersion());
}

QString caption()
{
    return QStringLiteral(" Pastelmoirine v ") + runningVersion();
}

} // namespace VersionFile

#pragma once

#include <QString>

// The program's own pages on the web and its address for mail.
namespace WebAddresses {

inline const QString Site = QStringLiteral("https://pastelmoirine.example.org/");
inline const QString Faq = QStringLiteral("https://pastelmoirine.example.org/faq_pstm.html");
inline const QString Presentation = QStringLiteral("https://pastelmoirine.example.org/presentation.html");
// The markup toolbar's help.
inline const QString ToolbarHelp = QStringLiteral("https://pastelmoirine.example.org/pf_pstm.html");
inline const QString Mail = QStringLiteral("contact@pastelmoirine.example.org");

} // namespace WebAddresses

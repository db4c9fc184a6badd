#pragma once

#include <QString>

class IniFile;

// The general settings of system/Lp.ini: [Panels] and [Param]. The defaults are the controls'
// initial values, so a missing file or key leaves everything as built.
struct LpSettings {
    // [Panels]
    bool TB105 = true;
    bool PanL = true;
    bool CoolBar1 = true;
    bool Combo = true;
    // [Param]
    int Color2 = 15793151; // cream
    QString Font21 = QStringLiteral("Tahoma");
    int Font22 = -2147483640; // the system's window-text colour
    int Font23 = 14;
    QString Dir;
    QString Font28 = QStringLiteral("Tahoma");
    int Font29 = -2147483640;
    int Font30 = 14;
    bool Font24 = false;
    bool Font25 = false;
    bool Font26 = false;
    bool Font27 = false;
    bool SHidden = false;

    // Reads every key that the file holds; the others keep their values.
    void read(const IniFile& ini);
    // Writes [Panels] then [Param] in the file's key order.
    void write(IniFile& ini) const;
};

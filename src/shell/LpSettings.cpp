/*
 * Maps LpSettings to and from the [Panels] and [Param] sections of an IniFile, one key per field,
 * each key named after its field.
 */
#include "LpSettings.h"

#include "IniFile.h"

namespace {
// read and write share these section names, so both address the same sections.
const QString kPanels = QStringLiteral("Panels");
const QString kParam = QStringLiteral("Param");
} // namespace

// Each call passes the field's current value as the default, so a key the file lacks leaves its
// field unchanged; the value the field held before read survives.
void LpSettings::read(const IniFile& ini) {
    TB105 = ini.readBool(kPanels, QStringLiteral("TB105"), TB105);
    PanL = ini.readBool(kPanels, QStringLiteral("PanL"), PanL);
    CoolBar1 = ini.readBool(kPanels, QStringLiteral("CoolBar1"), CoolBar1);
    Combo = ini.readBool(kPanels, QStringLiteral("Combo"), Combo);
    SHidden = ini.readBool(kParam, QStringLiteral("SHidden"), SHidden);
    Color2 = ini.readInt(kParam, QStringLiteral("Color2"), Color2);
    Font21 = ini.readString(kParam, QStringLiteral("Font21"), Font21);
    Font22 = ini.readInt(kParam, QStringLiteral("Font22"), Font22);
    Font23 = ini.readInt(kParam, QStringLiteral("Font23"), Font23);
    Font28 = ini.readString(kParam, QStringLiteral("Font28"), Font28);
    Dir = ini.readString(kParam, QStringLiteral("Dir"), Dir);
    Font29 = ini.readInt(kParam, QStringLiteral("Font29"), Font29);
    Font30 = ini.readInt(kParam, QStringLiteral("Font30"), Font30);
    Font24 = ini.readBool(kParam, QStringLiteral("Font24"), Font24);
    Font25 = ini.readBool(kParam, QStringLiteral("Font25"), Font25);
    Font26 = ini.readBool(kParam, QStringLiteral("Font26"), Font26);
    Font27 = ini.readBool(kParam, QStringLiteral("Font27"), Font27);
}

// Every field is written, whether or not the file had it. SHidden is written last and Dir before
// Font28, unlike the order read uses; read does not depend on that order.
void LpSettings::write(IniFile& ini) const {
    ini.writeBool(kPanels, QStringLiteral("TB105"), TB105);
    ini.writeBool(kPanels, QStringLiteral("PanL"), PanL);
    ini.writeBool(kPanels, QStringLiteral("CoolBar1"), CoolBar1);
    ini.writeBool(kPanels, QStringLiteral("Combo"), Combo);
    ini.writeInt(kParam, QStringLiteral("Color2"), Color2);
    ini.writeString(kParam, QStringLiteral("Font21"), Font21);
    ini.writeInt(kParam, QStringLiteral("Font22"), Font22);
    ini.writeInt(kParam, QStringLiteral("Font23"), Font23);
    ini.writeString(kParam, QStringLiteral("Dir"), Dir);
    ini.writeString(kParam, QStringLiteral("Font28"), Font28);
    ini.writeInt(kParam, QStringLiteral("Font29"), Font29);
    ini.writeInt(kParam, QStringLiteral("Font30"), Font30);
    ini.writeBool(kParam, QStringLiteral("Font24"), Font24);
    ini.writeBool(kParam, QStringLiteral("Font25"), Font25);
    ini.writeBool(kParam, QStringLiteral("Font26"), Font26);
    ini.writeBool(kParam, QStringLiteral("Font27"), Font27);
    ini.writeBool(kParam, QStringLiteral("SHidden"), SHidden);
}

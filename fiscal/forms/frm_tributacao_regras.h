#pragma once
// What the tax rule editors keep consistent with the chosen ICMS code, and the checks of a rule's
// save. Pure rules on column names (no widgets), shared by the rule editor and the two state-row
// editors, whose columns differ only in their prefix (TRT_, TIC_, TTT_).
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zel::fiscal::tributacao {

// The ICMS inputs by the suffix their columns share after "<prefix>ICMS_": CST, CSOSN, MODBC,
// PREDBC, PICMS, MOTDESICMS, IPI_INCLUSO, MODBCST, PMVAST, PREDBCST, PICMSST, PCREDSN, UFST.
const QStringList& CamposICMS();

// The ICMS inputs that can be typed into after the code is chosen (the rest are disabled). crt 1
// reads the CSOSN, 2 and 3 the CST. linhaUF: a per-state row, whose ICMS rate stays enabled for
// CST "30" and CSOSN "201".
QSet<QString> CamposICMSHabilitados(int crt, const QString& codigo, bool linhaUF);
// The inputs emptied when the code is chosen (same arguments).
QStringList CamposICMSLimpar(int crt, const QString& codigo, bool linhaUF);
// The ICMS inputs emptied when the rule becomes an ISSQN rule (the CST and "UF ST" stay).
const QStringList& CamposICMSLimparISSQN();

// IPI: the rate and the " Frete por Interligada: " radio apply to CST "00", "49", "50", "99".
bool IPIAliquotaHabilitada(const QString& cst);
// PIS and COFINS (same classes): whether the rate is typed into, and whether choosing the CST
// empties it.
bool PISAliquotaHabilitada(const QString& cst);
bool PISLimparAliquota(const QString& cst);

// The save checks of a rule that need no database, in order: the CFOP against the direction, then
// the IPI, PIS and COFINS CSTs. Empty when the rule passes. tipo "S" exit, "E" entry; an empty CFOP
// counts as 0.
QString VerificarTributacao(const QString& tipo, const QVariant& cfop, const QString& cstIPI, const QString& cstPIS,
                            const QString& cstCOFINS);

} // namespace zel::fiscal::tributacao

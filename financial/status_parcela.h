#pragma once
// The instalment status vocabulary (column contas_pagar_receber_parcelas.status): the stored
// values and their classes. Matches are exact and case-sensitive ("aberta" is not open). The label
// each list shows is TSistema_Global::GetST_Label.
#include <QString>

namespace StatusParcela {
inline const QString Aberta = QStringLiteral("Aberta");
inline const QString Reembolso = QStringLiteral("Reembolso");
inline const QString Paga = QStringLiteral("Paga");
inline const QString BancoPaga = QStringLiteral("Banco Paga");
inline const QString ReembolsoPaga = QStringLiteral("Reembolso Paga");
inline const QString BancoReemPaga = QStringLiteral("Banco Reem Paga");
inline const QString Repassado = QStringLiteral("26");            // title passed on
inline const QString ReembolsoRepassado = QStringLiteral("10");   // reimbursement passed on
inline const QString Multiplo = QStringLiteral("9");
inline const QString ReembolsoMultiplo = QStringLiteral("19");
inline const QString Renegociado = QStringLiteral("12");
inline const QString ReembolsoRenegociado = QStringLiteral("13");
inline const QString Extornado = QStringLiteral("30");            // whole account reversed
inline const QString CanceladoNF = QStringLiteral("Cancelado NF");
inline const QString CustodiaAberta = QStringLiteral("20");
inline const QString CustodiaPaga = QStringLiteral("23");
inline const QString ExtornoParcela = QStringLiteral("extorno");  // single instalment reversed
} // namespace StatusParcela

bool isST_Aberta(const QString& status);
bool isST_Paga(const QString& status);
bool isST_Inativa(const QString& status);
bool isST_CustodiaAberta(const QString& status);
bool isST_CustodiaPaga(const QString& status);

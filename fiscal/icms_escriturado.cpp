#include "fiscal/icms_escriturado.h"

#include "fiscal/valores_nota.h"

namespace zel::fiscal {

bool EmpresaNoSimplesNacional(zel::db::Connection& c)
{
    const QVariant crt = zel::db::Query::scalar(QStringLiteral("SELECT EMP_CRT FROM V_EMPRESA LIMIT 1"), {}, c);
    return crt.isValid() && !crt.isNull() && crt.toInt() == 1;
}

SqlIcmsEscriturado SqlIcmsDoItem(bool EmpresaNoSimples, const QString& item, const QString& nota)
{
    const QString i = item + QLatin1Char('.');
    const auto valor = [&](const char* coluna) { return SqlValorItem(QLatin1String(coluna), item); };
    const QString origem = QStringLiteral("COALESCE(%1NFI_ICMS_ORIG, '')").arg(i);
    // The code as written, the program's own ones as published.
    const QString cst = QStringLiteral("CASE COALESCE(%1NFI_ICMS_CST, '') WHEN '11' THEN '10' WHEN '42' THEN '41' "
                                       "WHEN '91' THEN '90' ELSE COALESCE(%1NFI_ICMS_CST, '') END")
                            .arg(i);
    const QString csosn = QStringLiteral("COALESCE(%1NFI_ICMS_CSOSN, '')").arg(i);
    const QString entrada = QStringLiteral("COALESCE(%1.NFE_TPNF, 1) IN (0, 2)").arg(nota);
    const QString simplesNacional = QStringLiteral("COALESCE(%1NFI_CRT, 0) = 1").arg(i);
    // The ICMS withheld by substitution in the note, or before it.
    const QString comST = QStringLiteral("(%1 + %2) > 0").arg(valor("NFI_ICMS_VICMSST"), valor("NFI_ICMS_VFCPST"));
    const QString stSimples = QStringLiteral("(%1 OR %2 IN ('201', '202', '203', '500'))").arg(comST, csosn);
    const QString stNormal = QStringLiteral("(%1 OR %2 IN ('10', '30', '60', '70'))").arg(comST, cst);
    // A Simples Nacional issuer's code read from the buyer's view.
    const QString codigoSimples = QStringLiteral("CASE WHEN %1 THEN '60' WHEN %2 = '103' THEN '40' "
                                                 "WHEN %2 IN ('300', '400') THEN '41' ELSE '90' END")
                                      .arg(stSimples, csosn);
    // The credit a Simples Nacional issuer's note grants: CSOSN 101 or 900 of goods not under
    // substitution, with its rate and credit written.
    const QString concedido = QStringLiteral("(%1 IN ('101', '900') AND NOT %2 AND COALESCE(%3NFI_ICMS_PCREDSN, 0) > 0 "
                                             "AND COALESCE(%3NFI_ICMS_VCREDICMSSN, 0) > 0)")
                                  .arg(csosn, stSimples, i);
    // The item's value the issuer's credit rate is applied to.
    const QString valorOperacao = QStringLiteral("(%1 - %2 + %3 + %4 + %5)")
                                      .arg(valor("NFI_VPROD"), valor("NFI_VDESC"), valor("NFI_VFRETE"),
                                           valor("NFI_VSEG"), valor("NFI_VOUTRO"));

    SqlIcmsEscriturado r;
    // What the note writes: the exit's situation (the CSOSN of one under the Simples Nacional) and
    // a normal issuer's entry's.
    const QString situacaoEscrita = QStringLiteral("CASE WHEN %1NFI_CRT IN (2, 3) THEN CONCAT(%2, %3) ELSE %4 END")
                                        .arg(i, origem, cst, csosn);
    const QString situacaoEntrada = QStringLiteral("CONCAT(%1, %2)").arg(origem, cst);
    const QString baseEscrita = valor("NFI_ICMS_VBC");
    const QString aliquotaEscrita = QStringLiteral("COALESCE(%1NFI_ICMS_PICMS, 0)").arg(i);
    const QString icmsEscrito = QStringLiteral("(%1 + %2)").arg(valor("NFI_ICMS_VICMS"), valor("NFI_ICMS_VFCP"));
    if (EmpresaNoSimples) {
        const QString codigoNormal = QStringLiteral("CASE WHEN %1 THEN '60' WHEN %2 IN ('00', '20', '90') THEN '90' "
                                                    "ELSE %2 END")
                                         .arg(stNormal, cst);
        r.situacao = QStringLiteral("CASE WHEN NOT %1 THEN %2 WHEN %3 THEN CONCAT(%4, %5) ELSE CONCAT(%4, %6) END")
                         .arg(entrada, situacaoEscrita, simplesNacional, origem, codigoSimples, codigoNormal);
        const auto semCredito = [&](const QString& escrito) {
            return QStringLiteral("CASE WHEN %1 THEN 0 ELSE %2 END").arg(entrada, escrito);
        };
        r.base = semCredito(baseEscrita);
        r.aliquota = semCredito(aliquotaEscrita);
        r.icms = semCredito(icmsEscrito);
        return r;
    }
    const QString doSimples = QStringLiteral("(%1 AND %2)").arg(entrada, simplesNacional);
    r.situacao = QStringLiteral("CASE WHEN %1 THEN CONCAT(%2, %3) WHEN %4 THEN %5 ELSE %6 END")
                     .arg(doSimples, origem, codigoSimples, entrada, situacaoEntrada, situacaoEscrita);
    const auto credito = [&](const QString& concedida, const QString& escrito) {
        return QStringLiteral("CASE WHEN %1 AND %2 THEN %3 WHEN %1 THEN 0 ELSE %4 END")
            .arg(doSimples, concedido, concedida, escrito);
    };
    r.base = credito(valorOperacao, baseEscrita);
    r.aliquota = credito(QStringLiteral("ROUND(%1NFI_ICMS_PCREDSN, 2)").arg(i), aliquotaEscrita);
    r.icms = credito(QStringLiteral("ROUND(%1NFI_ICMS_VCREDICMSSN, 2)").arg(i), icmsEscrito);
    return r;
}

} // namespace zel::fiscal

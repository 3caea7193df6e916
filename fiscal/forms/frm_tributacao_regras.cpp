#include "fiscal/forms/frm_tributacao_regras.h"

namespace zel::fiscal::tributacao {

namespace {

const QStringList kST = {QStringLiteral("MODBCST"), QStringLiteral("PMVAST"), QStringLiteral("PREDBCST"),
                         QStringLiteral("PICMSST")};

QStringList lista(std::initializer_list<const char*> n)
{
    QStringList l;
    for (const char* s : n)
        l << QLatin1String(s);
    return l;
}

bool entre(const QString& cst, int de, int ate)
{
    bool ok = false;
    const int n = cst.toInt(&ok);
    return ok && cst.size() == 2 && n >= de && n <= ate;
}

} // namespace

const QStringList& CamposICMS()
{
    static const QStringList c = lista({"CST", "CSOSN", "MODBC", "PREDBC", "PICMS", "MOTDESICMS", "IPI_INCLUSO",
                                        "MODBCST", "PMVAST", "PREDBCST", "PICMSST", "PCREDSN", "UFST"});
    return c;
}

QSet<QString> CamposICMSHabilitados(int crt, const QString& codigo, bool linhaUF)
{
    QStringList h;
    if (crt == 1) {
        h << QStringLiteral("CSOSN");
        if (codigo == QLatin1String("101"))
            h << lista({"PCREDSN", "IPI_INCLUSO"});
        else if (codigo == QLatin1String("201"))
            h << lista({"PCREDSN", "IPI_INCLUSO"}) << kST;
        else if (codigo == QLatin1String("202") || codigo == QLatin1String("203"))
            h << QStringLiteral("IPI_INCLUSO") << kST;
        else if (codigo == QLatin1String("900"))
            h << lista({"MODBC", "PREDBC", "PICMS", "PCREDSN", "IPI_INCLUSO"}) << kST;
        if (linhaUF && codigo == QLatin1String("201"))
            h << QStringLiteral("PICMS");
    } else {
        h << QStringLiteral("CST");
        if (codigo == QLatin1String("00"))
            h << lista({"MODBC", "PICMS", "IPI_INCLUSO"});
        else if (codigo == QLatin1String("10"))
            h << lista({"MODBC", "PICMS", "IPI_INCLUSO"}) << kST;
        else if (codigo == QLatin1String("11") || codigo == QLatin1String("91"))
            h << lista({"MODBC", "PREDBC", "PICMS", "UFST", "IPI_INCLUSO"}) << kST;
        else if (codigo == QLatin1String("20"))
            h << lista({"MODBC", "PICMS", "PREDBC", "IPI_INCLUSO", "MOTDESICMS"});
        else if (codigo == QLatin1String("30"))
            h << lista({"IPI_INCLUSO", "MOTDESICMS"}) << kST;
        else if (codigo == QLatin1String("40") || codigo == QLatin1String("41") || codigo == QLatin1String("50"))
            h << QStringLiteral("MOTDESICMS");
        else if (codigo == QLatin1String("51"))
            h << lista({"MODBC", "PICMS", "PREDBC", "IPI_INCLUSO"});
        else if (codigo == QLatin1String("70"))
            h << lista({"MODBC", "PICMS", "PREDBC", "IPI_INCLUSO", "MOTDESICMS"}) << kST;
        else if (codigo == QLatin1String("90"))
            h << lista({"MODBC", "PREDBC", "PICMS", "MOTDESICMS"}) << kST;
        if (linhaUF && codigo == QLatin1String("30"))
            h << QStringLiteral("PICMS");
    }
    return QSet<QString>(h.begin(), h.end());
}

QStringList CamposICMSLimpar(int crt, const QString& codigo, bool linhaUF)
{
    QStringList l;
    if (crt == 1) {
        const QStringList base = lista({"CST", "MODBC", "PREDBC", "PICMS", "MOTDESICMS"});
        if (codigo == QLatin1String("101"))
            l << base << kST << QStringLiteral("UFST");
        else if (codigo == QLatin1String("102") || codigo == QLatin1String("103") || codigo == QLatin1String("300") ||
                 codigo == QLatin1String("400"))
            l << base << kST << QStringLiteral("PCREDSN");
        else if (codigo == QLatin1String("201"))
            l << base << QStringLiteral("UFST");
        else if (codigo == QLatin1String("202") || codigo == QLatin1String("203"))
            l << base << lista({"UFST", "PCREDSN"});
        else if (codigo == QLatin1String("500"))
            l << base << kST << lista({"UFST", "PCREDSN"});
        else if (codigo == QLatin1String("900"))
            l << lista({"MOTDESICMS", "UFST"});
        if (linhaUF && codigo == QLatin1String("201"))
            l.removeAll(QStringLiteral("PICMS"));
    } else {
        const QStringList sn = lista({"CSOSN", "PCREDSN"});
        if (codigo == QLatin1String("00") || codigo == QLatin1String("10"))
            l << lista({"PREDBC", "MOTDESICMS", "UFST"}) << sn;
        else if (codigo == QLatin1String("11") || codigo == QLatin1String("41"))
            l << QStringLiteral("MOTDESICMS") << sn;
        else if (codigo == QLatin1String("20") || codigo == QLatin1String("51"))
            l << QStringLiteral("MOTDESICMS") << kST << QStringLiteral("UFST") << sn;
        else if (codigo == QLatin1String("30"))
            l << lista({"MODBC", "PREDBC", "PICMS", "UFST"}) << sn;
        else if (codigo == QLatin1String("40") || codigo == QLatin1String("42") || codigo == QLatin1String("50"))
            l << lista({"MODBC", "PREDBC", "PICMS"}) << kST << QStringLiteral("UFST") << sn;
        else if (codigo == QLatin1String("60"))
            l << lista({"MODBC", "PREDBC", "PICMS", "MOTDESICMS"}) << kST << QStringLiteral("UFST") << sn;
        else if (codigo == QLatin1String("70"))
            l << QStringLiteral("UFST") << sn;
        else if (codigo == QLatin1String("90"))
            l << sn;
        if (linhaUF && codigo == QLatin1String("30"))
            l.removeAll(QStringLiteral("PICMS"));
    }
    return l;
}

const QStringList& CamposICMSLimparISSQN()
{
    // TRT_ICMS_ORIG is emptied too: the callers add it (it is not one of the code-driven inputs).
    static const QStringList c = lista({"MODBC", "PREDBC", "PICMS", "MOTDESICMS", "IPI_INCLUSO", "MODBCST", "PMVAST",
                                        "PREDBCST", "PICMSST", "CSOSN", "PCREDSN"});
    return c;
}

bool IPIAliquotaHabilitada(const QString& cst)
{
    return cst == QLatin1String("00") || cst == QLatin1String("49") || cst == QLatin1String("50") ||
           cst == QLatin1String("99");
}

bool PISAliquotaHabilitada(const QString& cst)
{
    return cst == QLatin1String("01") || cst == QLatin1String("02") || entre(cst, 49, 56) || entre(cst, 60, 67) ||
           entre(cst, 70, 75) || cst == QLatin1String("98") || cst == QLatin1String("99");
}

bool PISLimparAliquota(const QString& cst)
{
    return cst == QLatin1String("03") || cst == QLatin1String("04") || entre(cst, 6, 9) || entre(cst, 49, 56) ||
           entre(cst, 60, 67) || entre(cst, 70, 75) || cst == QLatin1String("98") || cst == QLatin1String("99");
}

QString VerificarTributacao(const QString& tipo, const QVariant& cfop, const QString& cstIPI, const QString& cstPIS,
                            const QString& cstCOFINS)
{
    const bool saida = tipo == QLatin1String("S"), entrada = tipo == QLatin1String("E");
    const int c = cfop.isNull() ? 0 : cfop.toInt();
    if (saida && (c < 5000 || c >= 8000))
        return QStringLiteral("O CFOP de Saída está marcada com CFOP de Entrada.");
    if (entrada && (c < 1000 || c >= 4000))
        return QStringLiteral("O CFOP de Entrada está marcada com CFOP de Saída.");
    const QString ipi = cstIPI.trimmed().toUpper();
    if (!ipi.isEmpty()) {
        if (saida && (entre(ipi, 0, 5) || ipi == QLatin1String("49")))
            return QStringLiteral("Tributação de Saída com CST do IPI referente a Entrada.");
        if (entrada && (entre(ipi, 50, 55) || ipi == QLatin1String("99")))
            return QStringLiteral("Tributação de Entrada com CST do IPI referente a Saída.");
    }
    // PIS and COFINS share their classes: 01-09 and 49 are exits, 50-56, 60-67, 70-75 and 98 entries.
    auto pisCofins = [&](const QString& cst, const QString& entradaSaida, const QString& saidaEntrada) {
        const QString t = cst.trimmed().toUpper();
        if (t.isEmpty())
            return QString();
        if (entrada && (entre(t, 1, 9) || t == QLatin1String("49")))
            return entradaSaida;
        if (saida && (entre(t, 50, 56) || entre(t, 60, 67) || entre(t, 70, 75) || t == QLatin1String("98")))
            return saidaEntrada;
        return QString();
    };
    QString m = pisCofins(cstPIS, QStringLiteral("Tributação de Entrada com CST do PIS referente a Saída."),
                          QStringLiteral("Tributação de Saída com CST do PIS referente a Entrada."));
    if (m.isEmpty())
        m = pisCofins(cstCOFINS, QStringLiteral("Tributação de Entrada com CST de COFINS referente a Saída."),
                      QStringLiteral("Tributação de Saída com CST de COFINS referente a Entrada."));
    return m;
}

} // namespace zel::fiscal::tributacao

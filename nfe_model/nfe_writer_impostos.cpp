// NF-e XML writer: item taxes (ICMS by CST/CSOSN, IPI, II, PIS, COFINS, ISSQN, interstate share,
// returned tax).
#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_writer.h"
#include "nfe_model/toolkit_bridge.h"

#include <array>

namespace {
const QString MSG_INVALIDO = QStringLiteral("Conteúdo inválido");
const QString DESC_VBC_ICMS = QStringLiteral("Valor da BC do ICMS");

} // namespace

void TNFeW::GrupoICMS(TdcCSTIcms cst, double versao, QString& sufixo, QString& id)
{
    switch (cst) {
    case cst00: sufixo = QStringLiteral("00"); id = QStringLiteral("02"); break;
    case cst10: sufixo = QStringLiteral("10"); id = QStringLiteral("03"); break;
    case cst20: sufixo = QStringLiteral("20"); id = QStringLiteral("04"); break;
    case cst30: sufixo = QStringLiteral("30"); id = QStringLiteral("05"); break;
    case cst40:
    case cst41:
    case cst50: sufixo = QStringLiteral("40"); id = QStringLiteral("06"); break;
    case cst51: sufixo = QStringLiteral("51"); id = QStringLiteral("07"); break;
    case cst60: sufixo = QStringLiteral("60"); id = QStringLiteral("08"); break;
    case cst70: sufixo = QStringLiteral("70"); id = QStringLiteral("09"); break;
    case cst80: sufixo = QStringLiteral("80"); id = QStringLiteral("10"); break;
    case cst81: sufixo = QStringLiteral("81"); id = QStringLiteral("11"); break;
    case cst90: sufixo = QStringLiteral("90"); id = QStringLiteral("12"); break;
    case cstPart10:
    case cstPart90: sufixo = QStringLiteral("Part"); id = QStringLiteral("10a"); break;
    case cstRep41: sufixo = QStringLiteral("ST"); id = QStringLiteral("10b"); break;
    case cstRep60:
        sufixo = versao >= 4.0 ? QStringLiteral("ST") : QStringLiteral("60");
        id = QStringLiteral("10b");
        break;
    default: sufixo.clear(); id.clear(); break;
    }
}

namespace {
// Name and layout ID of the ICMS group of a CST ("ICMS" + suffix, "N" + ID of GrupoICMS), built
// once for each CST rather than for every item.
struct TNomeGrupoICMS {
    QString grupo, id, fim; // fim: "/" + grupo
};

const TNomeGrupoICMS& NomeGrupoICMS(TdcCSTIcms cst, double versao)
{
    constexpr int n = int(cstRep60) + 1;
    using Tabela = std::array<TNomeGrupoICMS, n>;
    static const std::array<Tabela, 2> tabelas = [] { // before and from version 4.00
        std::array<Tabela, 2> t;
        for (int v = 0; v < 2; ++v)
            for (int c = 0; c < n; ++c) {
                QString sufixo, id;
                TNFeW::GrupoICMS(TdcCSTIcms(c), v == 0 ? 3.10 : 4.00, sufixo, id);
                t[v][c] = {QStringLiteral("ICMS") + sufixo, QStringLiteral("N") + id, QStringLiteral("/ICMS") + sufixo};
            }
        return t;
    }();
    const int c = (int(cst) >= 0 && int(cst) < n) ? int(cst) : int(cstVazio); // no group of its own
    return tabelas[versao >= 4.0 ? 1 : 0][c];
}

// The same for a CSOSN: "ICMSSN" + its group, "N" + its group ID.
const TNomeGrupoICMS& NomeGrupoICMSSN(TdcCSOSNIcms csosn)
{
    constexpr int n = int(csosn900) + 1;
    static const std::array<TNomeGrupoICMS, n> tabela = [] {
        std::array<TNomeGrupoICMS, n> t;
        for (int c = 0; c < n; ++c) {
            const TdcCSOSNIcms v = TdcCSOSNIcms(c);
            const QString sufixo = v == csosnVazio ? QString() : CSOSNIcmsParaGrupo(v);
            const QString id = v == csosnVazio ? QString() : CSOSNIcmsParaIdGrupo(v);
            t[c] = {QStringLiteral("ICMSSN") + sufixo, QStringLiteral("N") + id, QStringLiteral("/ICMSSN") + sufixo};
        }
        return t;
    }();
    return tabela[(int(csosn) >= 0 && int(csosn) < n) ? int(csosn) : int(csosnVazio)];
}
} // namespace

void TNFeW::GerarImposto(int i)
{
    const TDetCollectionItem& d = FNFe.Det[i];
    const TISSQN& iss = d.Imposto.ISSQN;
    Grupo(QStringLiteral("imposto"), QStringLiteral("M01"));
    Dec(2, QStringLiteral("M02"), QStringLiteral("vTotTrib"), 1, 15, 0, d.Imposto.vTotTrib,
        QStringLiteral("Valor Aproximado Total de Tributos"));
    const bool servico = iss.cSitTrib != ISSQNcSitTribVazio || (Ver() > 3.00 + 1e-4 && !iss.cListServ.isEmpty());
    if (servico) {
        if (Ver() >= 3.00)
            GerarIPI(i);
        GerarISSQN(i);
    } else {
        GerarICMS(i);
        GerarIPI(i);
        GerarII(i);
    }
    GerarPIS(i);
    GerarPISST(i);
    GerarCOFINS(i);
    GerarCOFINSST(i);
    if (d.Imposto.ICMSUFDest.pICMSInterPart > 0)
        GerarICMSUFDest(i);
    Fim(QStringLiteral("/imposto"));
}

void TNFeW::GerarICMS(int i)
{
    TICMS& icms = FNFe.Det[i].Imposto.ICMS;
    Grupo(QStringLiteral("ICMS"), QStringLiteral("N01"));
    if (FNFe.Emit.CRT == crtSimplesNacional)
        GerarICMSCsosn(icms);
    else
        GerarICMSCst(icms);
    Fim(QStringLiteral("/ICMS"));
}

void TNFeW::GerarICMSCst(TICMS& m)
{
    const bool v4 = Ver() >= 4.00;
    // Repass and partition variants are recorded in the model itself.
    const bool retido = m.vBCSTRet != 0 || m.vICMSSTRet != 0 || m.vBCSTDest != 0 || m.vICMSSTDest != 0;
    const bool particao = !m.UFST.isEmpty() || m.pBCOp != 0;
    if (m.CST == cst41 && retido)
        m.CST = cstRep41;
    if (v4 && m.CST == cst60 && retido)
        m.CST = cstRep60;
    if (m.CST == cst10 && particao)
        m.CST = cstPart10;
    if (m.CST == cst90 && particao)
        m.CST = cstPart90;

    const TNomeGrupoICMS& nomes = NomeGrupoICMS(m.CST, FNFe.infNFe.Versao());
    const QString& grupo = nomes.grupo;
    Grupo(grupo, nomes.id);
    Str(QStringLiteral("N11"), QStringLiteral("orig"), 1, 1, 1, OrigemMercadoriaParaStr(m.orig),
        QStringLiteral("Origem da mercadoria"));
    Str(QStringLiteral("N12"), QStringLiteral("CST"), 2, 2, 1, CSTIcmsParaStr(m.CST),
        QStringLiteral("Código da situação tributária "));

    auto modBC = [&](int occ) {
        Str(QStringLiteral("N13"), QStringLiteral("modBC"), 1, 1, occ, DeterminacaoBaseIcmsParaStr(m.modBC),
            QStringLiteral("Modalidade de determinação da BC do ICMS"));
    };
    auto pRedBC = [&](int occ) { Taxa(QStringLiteral("N14"), QStringLiteral("pRedBC"), occ, m.pRedBC, QStringLiteral("Percentual da Redução de BC")); };
    auto vBC = [&](int occ) { Dec(2, QStringLiteral("N15"), QStringLiteral("vBC"), 1, 15, occ, m.vBC, QStringLiteral("Valor da BC do ICMS")); };
    auto pICMS = [&](int occ) { Taxa(QStringLiteral("N16"), QStringLiteral("pICMS"), occ, m.pICMS, QStringLiteral("Alíquota do imposto")); };
    auto vICMS = [&](int occ) { Dec(2, QStringLiteral("N17"), QStringLiteral("vICMS"), 1, 15, occ, m.vICMS, QStringLiteral("Valor do ICMS")); };
    auto fcp = [&](const char* i1, const char* i2, const char* i3, int occ) {
        if (!v4 || !(m.vBCFCP > 0 || m.pFCP > 0 || m.vFCP > 0))
            return;
        Dec(2, QLatin1String(i1), QStringLiteral("vBCFCP"), 1, 15, occ, m.vBCFCP, QStringLiteral("Valor da Base de Cálculo do FCP"));
        Taxa(QLatin1String(i2), QStringLiteral("pFCP"), occ, m.pFCP,
             QStringLiteral("Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"));
        Dec(2, QLatin1String(i3), QStringLiteral("vFCP"), 1, 15, occ, m.vFCP,
            QStringLiteral("Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"));
    };
    auto fcpSTRet = [&](const char* i1, const char* i2, const char* i3) {
        if (!v4 || !(m.vBCFCPSTRet > 0 || m.pFCPSTRet > 0 || m.vFCPSTRet > 0))
            return;
        Dec(2, QLatin1String(i1), QStringLiteral("vBCFCPSTRet"), 1, 15, 1, m.vBCFCPSTRet,
            QStringLiteral("Valor da Base de Cálculo do FCP por Substituição Tributária"));
        Taxa(QLatin1String(i2), QStringLiteral("pFCPSTRet"), 1, m.pFCPSTRet,
             QStringLiteral("Percentual do FCP retido anteriormente por Substituição Tributária"));
        Dec(2, QLatin1String(i3), QStringLiteral("vFCPSTRet"), 1, 15, 1, m.vFCPSTRet,
            QStringLiteral("Valor do FCP retido por Substituição Tributária"));
    };
    auto deson = [&](double aPartir) {
        if (Ver() >= aPartir && m.vICMSDeson > 0) {
            Dec(2, QStringLiteral("N27a"), QStringLiteral("vICMSDeson"), 1, 15, 1, m.vICMSDeson,
                QStringLiteral("Valor do ICMS Desoneração"));
            Str(QStringLiteral("N28"), QStringLiteral("motDesICMS"), 1, 2, 1, MotivoDesoneracaoICMSParaStr(m.motDesICMS),
                QStringLiteral("Motivo da desoneração do ICMS"));
        }
    };
    auto particaoFim = [&](TdcCSTIcms part) {
        if (!m.UFST.isEmpty() || m.pBCOp != 0 || m.CST == part) {
            Taxa(QStringLiteral("N25"), QStringLiteral("pBCOp"), 1, m.pBCOp, QStringLiteral("Percentual da BC operação própria"));
            Str(QStringLiteral("N24"), QStringLiteral("UFST"), 2, 2, 1, m.UFST, QStringLiteral("UF para qual é devido o ICMS ST"));
        }
    };
    const QString descVBCSTRet = QStringLiteral("Valor da BC do ICMS ST Retido");
    const QString descVICMSSTRet = QStringLiteral("Valor do ICMS Substituição Tributaria Retido");

    switch (m.CST) {
    case cst00:
        modBC(1); vBC(1); pICMS(1); vICMS(1);
        if (v4 && (m.pFCP > 0 || m.vFCP > 0)) {
            Taxa(QStringLiteral("N17b"), QStringLiteral("pFCP"), 1, m.pFCP,
                 QStringLiteral("Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"));
            Dec(2, QStringLiteral("N17c"), QStringLiteral("vFCP"), 1, 15, 1, m.vFCP,
                QStringLiteral("Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"));
        }
        break;
    case cst10:
    case cstPart10:
        modBC(1); vBC(1);
        if (!m.UFST.isEmpty() || m.pBCOp != 0 || m.CST == cstPart10)
            Dec(2, QStringLiteral("N14"), QStringLiteral("pRedBC"), 1, 5, 0, m.pRedBC, QStringLiteral("Percentual da Redução de BC"));
        pICMS(1); vICMS(1);
        fcp("N23a", "N23b", "N23d", 1);
        GerarICMSST(m, false);
        GerarICMSFCPST(m, 1);
        particaoFim(cstPart10);
        break;
    case cst20:
        modBC(1); pRedBC(1); vBC(1); pICMS(1); vICMS(1);
        fcp("N17a", "N17b", "N17c", 1);
        deson(3.10);
        break;
    case cst30:
        GerarICMSST(m, false);
        GerarICMSFCPST(m, 1);
        deson(3.10);
        break;
    case cst40:
    case cst41:
    case cst50:
        if (Ver() >= 3.10 && m.vICMSDeson > 0) {
            Dec(2, QStringLiteral("N13a"), QStringLiteral("vICMSDeson"), 1, 15, 1, m.vICMSDeson,
                QStringLiteral("Valor do ICMS Desoneração"));
            Str(QStringLiteral("N13b"), QStringLiteral("motDesICMS"), 1, 2, 1, MotivoDesoneracaoICMSParaStr(m.motDesICMS),
                QStringLiteral("Motivo da desoneração do ICMS"));
        } else {
            vICMS(0);
            if (m.vICMS > 0)
                Str(QStringLiteral("N28"), QStringLiteral("motDesICMS"), 1, 1, 0, MotivoDesoneracaoICMSParaStr(m.motDesICMS),
                    QStringLiteral("Motivo da desoneração do ICMS"));
        }
        break;
    case cst51:
        modBC(0); pRedBC(0); vBC(0); pICMS(0);
        Dec(2, QStringLiteral("N16a"), QStringLiteral("vICMSOp"), 1, 15, 0, m.vICMSOp, QStringLiteral("Valor do ICMS"));
        Taxa(QStringLiteral("N16b"), QStringLiteral("pDif"), 0, m.pDif, QStringLiteral("Alíquota do imposto"));
        Dec(2, QStringLiteral("N16c"), QStringLiteral("vICMSDif"), 1, 15, 0, m.vICMSDif, QStringLiteral("Valor do ICMS"));
        vICMS((m.pICMS != 0 || m.pDif != 0) ? 1 : 0);
        fcp("N17a", "N17b", "N17c", 1);
        break;
    case cst60:
        if (Ver() >= 2.00) {
            if (m.vBCSTRet > 0 || m.vICMSSTRet > 0) {
                Dec(2, QStringLiteral("N26"), QStringLiteral("vBCSTRet"), 1, 15, 1, m.vBCSTRet, descVBCSTRet);
                if (v4)
                    Taxa(QStringLiteral("N26.1"), QStringLiteral("pST"), 0, m.pST,
                         QStringLiteral("Alíquota suportada pelo Consumidor Final"));
                Dec(2, QStringLiteral("N27"), QStringLiteral("vICMSSTRet"), 1, 15, 1, m.vICMSSTRet, descVICMSSTRet);
            }
            fcpSTRet("N23a", "N27b", "N27d");
        } else {
            Dec(2, QStringLiteral("N21"), QStringLiteral("vBCST"), 1, 15, 1, m.vBCST, QStringLiteral("Valor da BC do ICMS ST"));
            Dec(2, QStringLiteral("N23"), QStringLiteral("vICMSST"), 1, 15, 1, m.vICMSST,
                QStringLiteral("Valor do ICMS Substituição Tributaria"));
        }
        break;
    case cst70:
        modBC(1); pRedBC(1); vBC(1); pICMS(1); vICMS(1);
        fcp("N23a", "N23b", "N23d", 1);
        GerarICMSST(m, false);
        GerarICMSFCPST(m, 1);
        deson(3.00);
        break;
    case cst90:
    case cstPart90:
        if (m.vBC > 0 || m.vICMS > 0) {
            modBC(1); vBC(1); pRedBC(0); pICMS(1); vICMS(1);
        }
        fcp("N17a", "N17b", "N17c", 0);
        if (m.vBCST > 0 || m.vICMSST > 0)
            GerarICMSST(m, true);
        GerarICMSFCPST(m, 0);
        if (m.CST == cst90)
            deson(3.10);
        particaoFim(cstPart90);
        break;
    case cstRep41:
    case cstRep60:
        Dec(2, QStringLiteral("N26"), QStringLiteral("vBCSTRet"), 1, 15, 1, m.vBCSTRet, QStringLiteral("BC do ICMS ST retido"));
        Dec(2, QStringLiteral("N27"), QStringLiteral("vICMSSTRet"), 1, 15, 1, m.vICMSSTRet, descVICMSSTRet);
        Dec(2, QStringLiteral("N31"), QStringLiteral("vBCSTDest"), 1, 15, 1, m.vBCSTDest, QStringLiteral("BC do ICMS ST da UF de destino"));
        Dec(2, QStringLiteral("N32"), QStringLiteral("vICMSSTDest"), 1, 15, 1, m.vICMSSTDest, QStringLiteral("BC do ICMS ST da UF de destino"));
        break;
    default:
        break;
    }
    Fim(nomes.fim);
}

void TNFeW::GerarICMSCsosn(TICMS& m)
{
    const bool v4 = Ver() >= 4.00;
    const TNomeGrupoICMS& nomes = NomeGrupoICMSSN(m.CSOSN);
    const QString& grupo = nomes.grupo;
    Grupo(grupo, nomes.id);
    Str(QStringLiteral("N11"), QStringLiteral("orig"), 1, 1, 1, OrigemMercadoriaParaStr(m.orig),
        QStringLiteral("Origem da mercadoria"));
    const QString csosn = m.CSOSN == csosnVazio ? QStringLiteral("0") : CSOSNIcmsParaStr(m.CSOSN);
    Str(QStringLiteral("N12a"), QStringLiteral("CSOSN"), 3, 3, 1, csosn,
        QStringLiteral("Código de Situação da Operação – Simples Nacional"));

    auto cred = [&] {
        Taxa(QStringLiteral("N29"), QStringLiteral("pCredSN"), 1, m.pCredSN,
             QStringLiteral("Alíquota aplicável de cálculo do crédito (Simples Nacional)."));
        Dec(2, QStringLiteral("N30"), QStringLiteral("vCredICMSSN"), 1, 15, 1, m.vCredICMSSN,
            QStringLiteral("Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)"));
    };

    switch (m.CSOSN) {
    case csosn101:
        cred();
        break;
    case csosn201:
        GerarICMSST(m, false);
        GerarICMSFCPST(m, 0);
        cred();
        break;
    case csosn202:
    case csosn203:
        GerarICMSST(m, false);
        GerarICMSFCPST(m, 1);
        break;
    case csosn500:
        if (m.vBCSTRet > 0 || m.vICMSSTRet > 0) {
            Dec(2, QStringLiteral("N26"), QStringLiteral("vBCSTRet"), 1, 15, 1, m.vBCSTRet,
                QStringLiteral("Valor da BC do ICMS ST Retido"));
            if (v4)
                Taxa(QStringLiteral("N26.1"), QStringLiteral("pST"), 0, m.pST, QStringLiteral("Alíquota suportada pelo Consumidor Final"));
            Dec(2, QStringLiteral("N27"), QStringLiteral("vICMSSTRet"), 1, 15, 1, m.vICMSSTRet,
                QStringLiteral("Valor do ICMS Substituição Tributaria Retido"));
        }
        if (v4 && (m.vBCFCPSTRet > 0 || m.pFCPSTRet > 0 || m.vFCPSTRet > 0)) {
            Dec(2, QStringLiteral("N27a"), QStringLiteral("vBCFCPSTRet"), 1, 15, 1, m.vBCFCPSTRet,
                QStringLiteral("Valor da Base de Cálculo do FCP por Substituição Tributária"));
            Taxa(QStringLiteral("N27b"), QStringLiteral("pFCPSTRet"), 1, m.pFCPSTRet,
                 QStringLiteral("Percentual do FCP retido anteriormente por Substituição Tributária"));
            Dec(2, QStringLiteral("N27d"), QStringLiteral("vFCPSTRet"), 1, 15, 1, m.vFCPSTRet,
                QStringLiteral("Valor do FCP retido por Substituição Tributária"));
        }
        break;
    case csosn900:
        if (m.vBC > 0 || m.vICMS > 0) {
            Str(QStringLiteral("N13"), QStringLiteral("modBC"), 1, 1, 1, DeterminacaoBaseIcmsParaStr(m.modBC),
                QStringLiteral("Modalidade de determinação da BC do ICMS"));
            Dec(2, QStringLiteral("N15"), QStringLiteral("vBC"), 1, 15, 1, m.vBC, QStringLiteral("Valor da BC do ICMS"));
            Taxa(QStringLiteral("N14"), QStringLiteral("pRedBC"), 0, m.pRedBC, QStringLiteral("Percentual da Redução de BC"));
            Taxa(QStringLiteral("N16"), QStringLiteral("pICMS"), 1, m.pICMS, QStringLiteral("Alíquota do imposto"));
            Dec(2, QStringLiteral("N17"), QStringLiteral("vICMS"), 1, 15, 1, m.vICMS, QStringLiteral("Valor do ICMS"));
        }
        if (m.vBCST > 0 || m.vICMSST > 0)
            GerarICMSST(m, false);
        GerarICMSFCPST(m, 1);
        if (m.pCredSN > 0)
            cred();
        break;
    default:
        break;
    }
    Fim(nomes.fim);
}

// The ICMS ST fields (modBCST .. vICMSST); pMVAST with two decimals where the group asks for them.
void TNFeW::GerarICMSST(const TICMS& m, bool mvaDuasCasas)
{
    Str(QStringLiteral("N18"), QStringLiteral("modBCST"), 1, 1, 1, DeterminacaoBaseIcmsSTParaStr(m.modBCST),
        QStringLiteral("Modalidade de determinação da BC do ICMS ST"));
    if (mvaDuasCasas)
        Dec(2, QStringLiteral("N19"), QStringLiteral("pMVAST"), 1, 5, 0, m.pMVAST,
            QStringLiteral("Percentual da margem de valor Adicionado do ICMS ST"));
    else
        Taxa(QStringLiteral("N19"), QStringLiteral("pMVAST"), 0, m.pMVAST,
             QStringLiteral("Percentual da margem de valor Adicionado do ICMS ST"));
    Taxa(QStringLiteral("N20"), QStringLiteral("pRedBCST"), 0, m.pRedBCST, QStringLiteral("Percentual da Redução de BC do ICMS ST"));
    Dec(2, QStringLiteral("N21"), QStringLiteral("vBCST"), 1, 15, 1, m.vBCST, QStringLiteral("Valor da BC do ICMS ST"));
    Taxa(QStringLiteral("N22"), QStringLiteral("pICMSST"), 1, m.pICMSST, QStringLiteral("Alíquota do imposto do ICMS ST"));
    Dec(2, QStringLiteral("N23"), QStringLiteral("vICMSST"), 1, 15, 1, m.vICMSST,
        QStringLiteral("Valor do ICMS Substituição Tributaria"));
}

// The FCP retained by substitution (version 4.00 on), when any of its values is set.
void TNFeW::GerarICMSFCPST(const TICMS& m, int occ)
{
    if (!(Ver() >= 4.00) || !(m.vBCFCPST > 0 || m.pFCPST > 0 || m.vFCPST > 0))
        return;
    Dec(2, QStringLiteral("N23a"), QStringLiteral("vBCFCPST"), 1, 15, occ, m.vBCFCPST,
        QStringLiteral("Valor da Base de Cálculo do FCP por Substituição Tributária"));
    Taxa(QStringLiteral("N23b"), QStringLiteral("pFCPST"), occ, m.pFCPST,
         QStringLiteral("Percentual do FCP retido por Substituição Tributária"));
    Dec(2, QStringLiteral("N23d"), QStringLiteral("vFCPST"), 1, 15, occ, m.vFCPST,
        QStringLiteral("Valor do FCP retido por Substituição Tributária"));
}

void TNFeW::GerarIPI(int i)
{
    if (FNFe.Ide.modelo != 55)
        return;
    TIPI& ipi = FNFe.Det[i].Imposto.IPI;
    const bool tributado = ipi.CST == ipi00 || ipi.CST == ipi49 || ipi.CST == ipi50 || ipi.CST == ipi99;
    if (!tributado && !Opcoes.GerarTagIPIparaNaoTributado)
        return;
    if (ipi.cEnq.isEmpty() && ipi.CST == ipi00 && ipi.vBC == 0 && ipi.qUnid == 0 && ipi.vUnid == 0 &&
        ipi.pIPI == 0 && ipi.vIPI == 0)
        return;
    Grupo(QStringLiteral("IPI"), QStringLiteral("O01"));
    Str(QStringLiteral("O02"), QStringLiteral("clEnq"), 1, 5, 0, ipi.clEnq,
        QStringLiteral("Classe de enquadramento do IPI para Cigarros e Bebidas"));
    Str(QStringLiteral("O03"), QStringLiteral("CNPJProd"), 14, 14, 0, ipi.CNPJProd,
        QStringLiteral("CNPJ do produtor da mercadoria, quando diferente do emitente"));
    Str(QStringLiteral("O04"), QStringLiteral("cSelo"), 1, 60, 0, ipi.cSelo, QStringLiteral("Código do selo"));
    Int(QStringLiteral("O05"), QStringLiteral("qSelo"), 1, 12, 0, ipi.qSelo, QStringLiteral("Quantidade de selo de controle"));
    if (ipi.cEnq.isEmpty())
        ipi.cEnq = QStringLiteral("999");
    Str(QStringLiteral("O06"), QStringLiteral("cEnq"), 3, 3, 1, ipi.cEnq, QStringLiteral("Código de Enquadramento Legal do IPI"));
    const QString descCST = QStringLiteral("Código da situação tributária ");
    if (!tributado) {
        Grupo(QStringLiteral("IPINT"), QStringLiteral("O08"));
        Str(QStringLiteral("O09"), QStringLiteral("CST"), 2, 2, 1, CstIpiParaStr(ipi.CST), descCST);
        Fim(QStringLiteral("/IPINT"));
    } else {
        const bool porUnidade = ipi.vUnid + ipi.qUnid > 0;
        if (ipi.pIPI + ipi.vBC > 0 && porUnidade)
            Alerta(QStringLiteral("O07"), QStringLiteral("IPITrib"),
                   QStringLiteral("As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>"),
                   QStringLiteral("IPI Tributável"));
        Grupo(QStringLiteral("IPITrib"), QStringLiteral("O07"));
        Str(QStringLiteral("O09"), QStringLiteral("CST"), 2, 2, 1, CstIpiParaStr(ipi.CST), descCST);
        if (porUnidade) {
            Dec(4, QStringLiteral("O11"), QStringLiteral("qUnid"), 1, 16, 1, ipi.qUnid,
                QStringLiteral("Quantidade total na unidade padrão para tributação (somente para os produtos tributados por unidade)"));
            Dec(4, QStringLiteral("O12"), QStringLiteral("vUnid"), 1, 15, 1, ipi.vUnid, QStringLiteral("Valor por Unidade Tributável"));
        } else {
            Dec(2, QStringLiteral("O10"), QStringLiteral("vBC"), 1, 15, 1, ipi.vBC, DESC_VBC_ICMS);
            Taxa(QStringLiteral("O13"), QStringLiteral("pIPI"), 1, ipi.pIPI, QStringLiteral("Alíquota do IPI"));
        }
        Dec(2, QStringLiteral("O14"), QStringLiteral("vIPI"), 1, 15, 1, ipi.vIPI,
            QStringLiteral("Valor do Imposto sobre Produtos Industrializados"));
        Fim(QStringLiteral("/IPITrib"));
    }
    Fim(QStringLiteral("/IPI"));
}

void TNFeW::GerarII(int i)
{
    const TDetCollectionItem& d = FNFe.Det[i];
    const TII& ii = d.Imposto.II;
    if (!(ii.vBc > 0 || ii.vDespAdu > 0 || ii.vII > 0 || ii.vIOF > 0 || d.Prod.CFOP.startsWith(QLatin1Char('3'))))
        return;
    Grupo(QStringLiteral("II"), QStringLiteral("P01"));
    Dec(2, QStringLiteral("P02"), QStringLiteral("vBC"), 1, 15, 1, ii.vBc, DESC_VBC_ICMS);
    Dec(2, QStringLiteral("P03"), QStringLiteral("vDespAdu"), 1, 15, 1, ii.vDespAdu, QStringLiteral("Valor das despesas aduaneiras"));
    Dec(2, QStringLiteral("P04"), QStringLiteral("vII"), 1, 15, 1, ii.vII, QStringLiteral("Valor do Imposto de Importação"));
    Dec(2, QStringLiteral("P04"), QStringLiteral("vIOF"), 1, 15, 1, ii.vIOF,
        QStringLiteral("Valor do Imposto sobre operações Financeiras"));
    Fim(QStringLiteral("/II"));
}

// What sets the PIS groups apart from the COFINS ones: tag names, layout ID letters and texts.
struct TNFeW::TTributoPisCofins {
    QString nome;                            // PIS or COFINS, also the stem of the CST groups
    QString letra, letraST;                  // ID letter of the group and of the substitution group
    QString idQBCProd, idVAliqProd, idValor; // in the group these IDs do not follow one order
    QString tagAliq, descAliq, tagValor, descValor;
    QString descST;                          // description of the alert of the substitution group
    // Group names, their closing tags and the IDs made of the letters, written out rather than
    // built for every item (a literal is shared without a reference count).
    QString grupoAliq, grupoQtde, grupoNT, grupoOutr, grupoST;
    QString fimNome, fimAliq, fimQtde, fimNT, fimOutr, fimST;
    QString id01, id02, id03, id04, id05, id06, id07, id08;
    QString idST01, idST02, idST03, idST04, idST05, idST06;
};

const TNFeW::TTributoPisCofins TNFeW::TributoPIS{
    QStringLiteral("PIS"), QStringLiteral("Q"), QStringLiteral("R"),
    QStringLiteral("Q10"), QStringLiteral("Q11"), QStringLiteral("Q09"),
    QStringLiteral("pPIS"), QStringLiteral("Alíquota do PIS (em percentual)"),
    QStringLiteral("vPIS"), QStringLiteral("Valor do PIS"),
    QStringLiteral("Grupo PIS outras operações"),
    QStringLiteral("PISAliq"), QStringLiteral("PISQtde"), QStringLiteral("PISNT"), QStringLiteral("PISOutr"),
    QStringLiteral("PISST"),
    QStringLiteral("/PIS"), QStringLiteral("/PISAliq"), QStringLiteral("/PISQtde"), QStringLiteral("/PISNT"),
    QStringLiteral("/PISOutr"), QStringLiteral("/PISST"),
    QStringLiteral("Q01"), QStringLiteral("Q02"), QStringLiteral("Q03"), QStringLiteral("Q04"),
    QStringLiteral("Q05"), QStringLiteral("Q06"), QStringLiteral("Q07"), QStringLiteral("Q08"),
    QStringLiteral("R01"), QStringLiteral("R02"), QStringLiteral("R03"), QStringLiteral("R04"),
    QStringLiteral("R05"), QStringLiteral("R06")};

const TNFeW::TTributoPisCofins TNFeW::TributoCOFINS{
    QStringLiteral("COFINS"), QStringLiteral("S"), QStringLiteral("T"),
    QStringLiteral("S09"), QStringLiteral("S10"), QStringLiteral("S11"),
    QStringLiteral("pCOFINS"), QStringLiteral("Alíquota da COFINS (em percentual)"),
    QStringLiteral("vCOFINS"), QStringLiteral("Valor do COFINS"),
    QStringLiteral("Grupo de COFINS Substituição Tributária"),
    QStringLiteral("COFINSAliq"), QStringLiteral("COFINSQtde"), QStringLiteral("COFINSNT"),
    QStringLiteral("COFINSOutr"), QStringLiteral("COFINSST"),
    QStringLiteral("/COFINS"), QStringLiteral("/COFINSAliq"), QStringLiteral("/COFINSQtde"),
    QStringLiteral("/COFINSNT"), QStringLiteral("/COFINSOutr"), QStringLiteral("/COFINSST"),
    QStringLiteral("S01"), QStringLiteral("S02"), QStringLiteral("S03"), QStringLiteral("S04"),
    QStringLiteral("S05"), QStringLiteral("S06"), QStringLiteral("S07"), QStringLiteral("S08"),
    QStringLiteral("T01"), QStringLiteral("T02"), QStringLiteral("T03"), QStringLiteral("T04"),
    QStringLiteral("T05"), QStringLiteral("T06")};

void TNFeW::GerarPIS(int i)
{
    const TPIS& p = FNFe.Det[i].Imposto.PIS;
    GerarPisCofins(TributoPIS, CstPisParaStr(p.CST), p.vBC, p.pPIS, p.vPIS, p.qBCProd, p.vAliqProd);
}

void TNFeW::GerarCOFINS(int i)
{
    const TCOFINS& c = FNFe.Det[i].Imposto.COFINS;
    GerarPisCofins(TributoCOFINS, CstCofinsParaStr(c.CST), c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd, c.vAliqProd);
}

void TNFeW::GerarPisCofins(const TTributoPisCofins& t, const QString& cst, double vBC, double aliq, double valor,
                           double qBCProd, double vAliqProd)
{
    const int n = cst.toInt();
    if (FNFe.Ide.modelo != 55 && vBC == 0 && aliq == 0 && valor == 0 && qBCProd == 0 && vAliqProd == 0 &&
        !(n >= 4 && n <= 9) && n != 49)
        return;
    Grupo(t.nome, t.id01);
    const QString descCST = QStringLiteral("Código da situação tributária ");
    auto cstEl = [&] { Str(t.id06, QStringLiteral("CST"), 2, 2, 1, cst, descCST); };
    auto vbcEl = [&] { Dec(2, t.id07, QStringLiteral("vBC"), 1, 15, 1, vBC, DESC_VBC_ICMS); };
    auto aliqEl = [&] { Taxa(t.id08, t.tagAliq, 1, aliq, t.descAliq); };
    auto valorEl = [&] { Dec(2, t.idValor, t.tagValor, 1, 15, 1, valor, t.descValor); };
    auto qbcEl = [&] { Dec(4, t.idQBCProd, QStringLiteral("qBCProd"), 1, 16, 1, qBCProd, QStringLiteral("BC da CIDE")); };
    auto valiqEl = [&] { Dec(4, t.idVAliqProd, QStringLiteral("vAliqProd"), 1, 15, 1, vAliqProd, QStringLiteral("Valor da alíquota (em reais)")); };
    if (n == 1 || n == 2) {
        Grupo(t.grupoAliq, t.id02);
        cstEl(); vbcEl(); aliqEl(); valorEl();
        Fim(t.fimAliq);
    } else if (n == 3) {
        Grupo(t.grupoQtde, t.id03);
        cstEl(); qbcEl(); valiqEl(); valorEl();
        Fim(t.fimQtde);
    } else if (n >= 4 && n <= 9) {
        Grupo(t.grupoNT, t.id04);
        cstEl();
        Fim(t.fimNT);
    } else {
        const bool qtde = vAliqProd + qBCProd > 0;
        if (aliq + vBC > 0 && qtde)
            Alerta(t.id05, t.grupoOutr,
                   QStringLiteral("As TAG <vBC> e <") + t.tagAliq +
                       QStringLiteral("> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"),
                   QStringLiteral("Grupo PIS outras operações"));
        Grupo(t.grupoOutr, t.id05);
        cstEl();
        if (qtde) {
            qbcEl(); valiqEl(); valorEl();
        } else {
            vbcEl(); aliqEl(); valorEl();
        }
        Fim(t.fimOutr);
    }
    Fim(t.fimNome);
}

void TNFeW::GerarPISST(int i)
{
    const TPISST& p = FNFe.Det[i].Imposto.PISST;
    GerarPisCofinsST(TributoPIS, p.vBc, p.pPis, p.vPIS, p.qBCProd, p.vAliqProd);
}

void TNFeW::GerarCOFINSST(int i)
{
    const TCOFINSST& c = FNFe.Det[i].Imposto.COFINSST;
    GerarPisCofinsST(TributoCOFINS, c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd, c.vAliqProd);
}

void TNFeW::GerarPisCofinsST(const TTributoPisCofins& t, double vBC, double aliq, double valor, double qBCProd,
                             double vAliqProd)
{
    if (!(vBC > 0 || aliq > 0 || qBCProd > 0 || vAliqProd > 0 || valor > 0))
        return;
    const QString& grupo = t.grupoST;
    const QString& id = t.idST01;
    const bool perc = aliq + vBC > 0, qtde = vAliqProd + qBCProd > 0;
    if (perc && qtde)
        Alerta(id, grupo,
               QStringLiteral("As TAG <vBC> e <") + t.tagAliq +
                   QStringLiteral("> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"),
               t.descST);
    auto valorEl = [&] { Dec(2, t.idST06, t.tagValor, 1, 15, 1, valor, t.descValor); };
    if (perc) {
        Grupo(grupo, id);
        Dec(2, t.idST02, QStringLiteral("vBC"), 1, 15, 1, vBC, DESC_VBC_ICMS);
        Taxa(t.idST03, t.tagAliq, 1, aliq, t.descAliq);
        valorEl();
        Fim(t.fimST);
    }
    if (qtde) {
        Grupo(grupo, id);
        Dec(4, t.idST04, QStringLiteral("qBCProd"), 1, 16, 1, qBCProd, QStringLiteral("BC da CIDE"));
        Dec(4, t.idST05, QStringLiteral("vAliqProd"), 1, 15, 1, vAliqProd,
            QStringLiteral("Valor da alíquota (em reais)"));
        valorEl();
        Fim(t.fimST);
    }
}

void TNFeW::GerarISSQN(int i)
{
    const TISSQN& s = FNFe.Det[i].Imposto.ISSQN;
    if (!(s.vBC > 0 || s.vAliq > 0 || s.vISSQN > 0 || s.cMunFG > 0 || !s.cListServ.isEmpty()))
        return;
    Grupo(QStringLiteral("ISSQN"), QStringLiteral("U01"));
    Dec(2, QStringLiteral("U02"), QStringLiteral("vBC"), 1, 15, 1, s.vBC, QStringLiteral("Valor da Base de Cálculo do ISSQN"));
    Taxa(QStringLiteral("U03"), QStringLiteral("vAliq"), 1, s.vAliq, QStringLiteral("Alíquota"));
    Dec(2, QStringLiteral("U04"), QStringLiteral("vISSQN"), 1, 15, 1, s.vISSQN,
        QStringLiteral("Valor do Imposto sobre Serviço de Qualquer Natureza"));
    Int(QStringLiteral("U05"), QStringLiteral("cMunFG"), 7, 7, 1, s.cMunFG, QStringLiteral("Código do Município FG"));
    if (!nfeb::ValidarCodigoMunicipio(s.cMunFG))
        Alerta(QStringLiteral("U05"), QStringLiteral("cMunFG"), MSG_INVALIDO, QStringLiteral("Código do Município FG"));
    const bool v310 = Ver() >= 3.10;
    Str(QStringLiteral("U06"), QStringLiteral("cListServ"), v310 ? 5 : 3, v310 ? 5 : 4, 1, s.cListServ,
        QStringLiteral("Lista Prestação de Serviços"));
    if (Opcoes.ValidarListaServicos && !s.cListServ.isEmpty()) {
        const QString item = v310 ? s.cListServ.mid(0, 2) + s.cListServ.mid(3, 2) : s.cListServ;
        if (!nfeb::ValidarItemListaServico(item.toInt()))
            Alerta(QStringLiteral("U06"), QStringLiteral("cListServ"), MSG_INVALIDO, QStringLiteral("Lista Prestação de Serviços"));
    }
    if (Ver() >= 2.00 && Ver() < 3.00)
        Str(QStringLiteral("U07"), QStringLiteral("cSitTrib"), 1, 1, 1, ISSQNcSitTribParaStr(s.cSitTrib),
            QStringLiteral("Código de Tributação do ISSQN"));
    if (v310) {
        Dec(2, QStringLiteral("U07"), QStringLiteral("vDeducao"), 1, 15, 0, s.vDeducao, QStringLiteral("Valor da Dedução"));
        Dec(2, QStringLiteral("U08"), QStringLiteral("vOutro"), 1, 15, 0, s.vOutro, QStringLiteral("Valor Outras Deduções"));
        Dec(2, QStringLiteral("U09"), QStringLiteral("vDescIncond"), 1, 15, 0, s.vDescIncond, QStringLiteral("Valor Desconto Incondicionado"));
        Dec(2, QStringLiteral("U10"), QStringLiteral("vDescCond"), 1, 15, 0, s.vDescCond, QStringLiteral("Valor Desconto Condicionado"));
        Dec(2, QStringLiteral("U12"), QStringLiteral("vISSRet"), 1, 15, 0, s.vISSRet, QStringLiteral("Valor Retenção ISS"));
        Str(QStringLiteral("U13"), QStringLiteral("indISS"), 1, 1, 1, IndISSParaStr(s.indISS), QStringLiteral("Indicador da Exigibilidade do ISS"));
        Str(QStringLiteral("U14"), QStringLiteral("cServico"), 1, 20, 0, s.cServico, QStringLiteral("Código do Serviço"));
        Int(QStringLiteral("U15"), QStringLiteral("cMun"), 1, 7, 0, s.cMun, QStringLiteral("Código do Município"));
        Int(QStringLiteral("U16"), QStringLiteral("cPais"), 1, 4, 0, s.cPais, QStringLiteral("Código do País"));
        Str(QStringLiteral("U17"), QStringLiteral("nProcesso"), 1, 30, 0, s.nProcesso, QStringLiteral("Número do Processo"));
        Str(QStringLiteral("U18"), QStringLiteral("indIncentivo"), 1, 1, 1, IndIncentivoParaStr(s.indIncentivo),
            QStringLiteral("Indicador de Incentivo Fiscal"));
    }
    Fim(QStringLiteral("/ISSQN"));
}

void TNFeW::GerarICMSUFDest(int i)
{
    const TICMSUFDest& u = FNFe.Det[i].Imposto.ICMSUFDest;
    Grupo(QStringLiteral("ICMSUFDest"), QStringLiteral("NA01"));
    Dec(2, QStringLiteral("NA03"), QStringLiteral("vBCUFDest"), 1, 15, 1, u.vBCUFDest, QStringLiteral("Valor da BC do ICMS na UF do destinatário"));
    if (Ver() >= 4.00)
        Dec(2, QStringLiteral("NA04"), QStringLiteral("vBCFCPUFDest"), 1, 15, 0, u.vBCFCPUFDest,
            QStringLiteral("Valor da BC do ICMS na UF do destinatário"));
    Taxa(QStringLiteral("NA05"), QStringLiteral("pFCPUFDest"), 1, u.pFCPUFDest,
         QStringLiteral("Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza"));
    Taxa(QStringLiteral("NA07"), QStringLiteral("pICMSUFDest"), 1, u.pICMSUFDest, QStringLiteral("Alíquota interna da UF do destinatário"));
    Dec(2, QStringLiteral("NA09"), QStringLiteral("pICMSInter"), 1, 5, 1, u.pICMSInter,
        QStringLiteral("Alíquota interestadual das UF envolvidas"));
    Taxa(QStringLiteral("NA11"), QStringLiteral("pICMSInterPart"), 1, u.pICMSInterPart,
         QStringLiteral("Percentual provisório de partilha entre os Estados"));
    Dec(2, QStringLiteral("NA13"), QStringLiteral("vFCPUFDest"), 1, 15, 1, u.vFCPUFDest,
        QStringLiteral("Valor do ICMS realtivo ao Fundo de Combate à Pobreza"));
    Dec(2, QStringLiteral("NA15"), QStringLiteral("vICMSUFDest"), 1, 15, 1, u.vICMSUFDest,
        QStringLiteral("Valor do ICMS de partilha para a UF do destinatário"));
    Dec(2, QStringLiteral("NA17"), QStringLiteral("vICMSUFRemet"), 1, 15, 1, u.vICMSUFRemet,
        QStringLiteral("Valor do ICMS de partilha para a UF do remetente"));
    Fim(QStringLiteral("/ICMSUFDest"));
}

void TNFeW::GerarImpostoDevol(int i)
{
    const TDetCollectionItem& d = FNFe.Det[i];
    Grupo(QStringLiteral("impostoDevol"), QStringLiteral("U50"));
    Dec(2, QStringLiteral("U51"), QStringLiteral("pDevol"), 1, 5, 1, d.pDevol, QStringLiteral("Percentual da Mercadoria Devolvida"));
    Grupo(QStringLiteral("IPI"), QStringLiteral("U60"));
    Dec(2, QStringLiteral("U61"), QStringLiteral("vIPIDevol"), 1, 15, 1, d.vIPIDevol, QStringLiteral("Valor do IPI Devolvido"));
    Fim(QStringLiteral("/IPI"));
    Fim(QStringLiteral("/impostoDevol"));
}

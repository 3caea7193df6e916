#include "fiscal/totais_documento.h"

#include <utility>

namespace zel::fiscal {

ValoresItemNF ValoresDoItem(const TNFe& NFe, int indice, bool deduzAusente)
{
    const TDetCollectionItem& det = NFe.Det[indice];
    const TProd& p = det.Prod;
    const TImposto& m = det.Imposto;
    const TICMS& ic = m.ICMS;
    ValoresItemNF v;
    v.Servico = det.Servico(NFe.infNFe.Versao());
    v.Total = p.IndTot != itNaoSomaTotalNFe;
    v.DeduzDeson = ic.indDeduzDeson.isEmpty() ? deduzAusente : ic.indDeduzDeson != QLatin1String("0");
    const std::pair<Moeda ValoresItemNF::*, Currency> pares[] = {
        {&ValoresItemNF::vProd, p.vProd},
        {&ValoresItemNF::vDesc, p.vDesc},
        {&ValoresItemNF::vFrete, p.vFrete},
        {&ValoresItemNF::vSeg, p.vSeg},
        {&ValoresItemNF::vOutro, p.vOutro},
        {&ValoresItemNF::vIPI, m.IPI.vIPI},
        {&ValoresItemNF::vIPIDevol, det.vIPIDevol},
        {&ValoresItemNF::vPIS, m.PIS.vPIS},
        {&ValoresItemNF::vCOFINS, m.COFINS.vCOFINS},
        {&ValoresItemNF::vTotTrib, m.vTotTrib},
        {&ValoresItemNF::vBC, ic.vBC},
        {&ValoresItemNF::vICMS, ic.vICMS},
        {&ValoresItemNF::vICMSDeson, ic.vICMSDeson},
        {&ValoresItemNF::vBCST, ic.vBCST},
        {&ValoresItemNF::vST, ic.vICMSST},
        {&ValoresItemNF::vFCP, ic.vFCP},
        {&ValoresItemNF::vFCPST, ic.vFCPST},
        {&ValoresItemNF::vFCPSTRet, ic.vFCPSTRet},
        {&ValoresItemNF::qBCMono, ic.qBCMono},
        {&ValoresItemNF::vICMSMono, ic.vICMSMono},
        {&ValoresItemNF::qBCMonoReten, ic.qBCMonoReten},
        {&ValoresItemNF::vICMSMonoReten, ic.vICMSMonoReten},
        {&ValoresItemNF::qBCMonoRet, ic.qBCMonoRet},
        {&ValoresItemNF::vICMSMonoRet, ic.vICMSMonoRet},
        {&ValoresItemNF::vFCPUFDest, m.ICMSUFDest.vFCPUFDest},
        {&ValoresItemNF::vICMSUFDest, m.ICMSUFDest.vICMSUFDest},
        {&ValoresItemNF::vICMSUFRemet, m.ICMSUFDest.vICMSUFRemet},
        {&ValoresItemNF::vII, m.II.vII},
        {&ValoresItemNF::vBCISS, m.ISSQN.vBC},
        {&ValoresItemNF::vISS, m.ISSQN.vISSQN},
        {&ValoresItemNF::vDeducao, m.ISSQN.vDeducao},
        {&ValoresItemNF::vOutroISS, m.ISSQN.vOutro},
        {&ValoresItemNF::vDescIncond, m.ISSQN.vDescIncond},
        {&ValoresItemNF::vDescCond, m.ISSQN.vDescCond},
        {&ValoresItemNF::vISSRet, m.ISSQN.vISSRet},
    };
    for (const auto& [membro, valor] : pares)
        v.*membro = valor.Valor();
    v.ComoEscritos();
    return v;
}

namespace {

TotaisNF Totais(const TNFe& NFe, bool deduzAusente)
{
    TotaisNF t;
    for (int i = 0; i < NFe.Det.Count(); ++i)
        t.Somar(ValoresDoItem(NFe, i, deduzAusente));
    return t;
}

// What a written total may differ from the sum of its items by: the authority's own checks of the
// note's totals against their items tolerate R$ 0,01 either way (a total rounded once against
// items rounded each), and its check of vNF names no tolerance of its own. A note that differs by
// more was not authorised as it is.
const Moeda kTolerancia = Moeda::DeUnidades(Moeda::Escala / 100);

// The authority's rule of vNF leaves out an import operation (an item of CFOP 3xxx, whose vNF
// may carry the other taxes and charges of the import), and a direct sale of new vehicles (tpOp 2)
// totals without vST.
bool Importacao(const TNFe& NFe)
{
    for (int i = 0; i < NFe.Det.Count(); ++i)
        if (NFe.Det[i].Prod.CFOP.trimmed().startsWith(QLatin1Char('3')))
            return true;
    return false;
}
bool FaturamentoDiretoVeiculos(const TNFe& NFe)
{
    for (int i = 0; i < NFe.Det.Count(); ++i) {
        const TveicProd& v = NFe.Det[i].Prod.veicProd;
        if (!v.chassi.isEmpty() && v.tpOP == toFaturamentoDireto)
            return true;
    }
    return false;
}

bool Difere(Moeda escrito, Moeda regra)
{
    const Moeda d = escrito - regra;
    return d > kTolerancia || -d > kTolerancia;
}

} // namespace

bool DeduzDesonAusente(const TNFe& NFe)
{
    const Moeda escrito = Centavos(NFe.Total.ICMSTot.vNF.Valor());
    return !Difere(escrito, Totais(NFe, true).vNF) || Difere(escrito, Totais(NFe, false).vNF);
}

TotaisNF TotaisDocumento(const TNFe& NFe)
{
    return Totais(NFe, DeduzDesonAusente(NFe));
}

QString DivergenciaTotais(const TNFe& NFe)
{
    const TotaisNF t = TotaisDocumento(NFe);
    const TICMSTot& e = NFe.Total.ICMSTot;
    // Each total, its written figure, the sum of its items and its sign in vNF (0: not a part).
    struct Total {
        const char* nome;
        Currency escrito;
        Moeda regra;
        int sinal = 1;
        int casas = 2;
    };
    const Total totais[] = {
        {"vProd", e.vProd, t.vProd},
        {"vDesc", e.vDesc, t.vDesc, -1},
        {"vICMSDeson", e.vICMSDeson, t.vICMSDeson, 0},
        {"vST", e.vST, t.vST},
        {"vFCPST", e.vFCPST, t.vFCPST},
        {"vFrete", e.vFrete, t.vFrete},
        {"vSeg", e.vSeg, t.vSeg},
        {"vOutro", e.vOutro, t.vOutro},
        {"vII", e.vII, t.vII},
        {"vIPI", e.vIPI, t.vIPI},
        {"vIPIDevol", e.vIPIDevol, t.vIPIDevol},
        {"vServ", NFe.Total.ISSQNtot.vServ, t.vServ},
        {"qBCMono", e.qBCMono, t.qBCMono, 0, 4},
        {"vICMSMono", e.vICMSMono, t.vICMSMono, 0},
        {"qBCMonoReten", e.qBCMonoReten, t.qBCMonoReten, 0, 4},
        {"vICMSMonoReten", e.vICMSMonoReten, t.vICMSMonoReten, 0},
        {"qBCMonoRet", e.qBCMonoRet, t.qBCMonoRet, 0, 4},
        {"vICMSMonoRet", e.vICMSMonoRet, t.vICMSMonoRet, 0},
        {"vNF", e.vNF, t.vNF, 0},
    };
    // vNF by the rule over the note's written totals, each of which agrees with its items within
    // the tolerance: the rule's figure over the items moved by what each written part differs
    // from its items. The authority's check of vNF names no tolerance: it holds to the cent.
    Moeda vNFRegra = t.vNF;
    for (const Total& x : totais)
        if (x.sinal != 0) {
            const Moeda diferenca = x.escrito.Valor().Arredondada(x.casas) - x.regra;
            vNFRegra += x.sinal > 0 ? diferenca : -diferenca;
        }
    if (FaturamentoDiretoVeiculos(NFe))
        vNFRegra -= e.vST.Valor().Arredondada(2);
    const bool importacao = Importacao(NFe);
    for (const Total& x : totais) {
        const Moeda escrito = x.escrito.Valor().Arredondada(x.casas);
        const bool vNF = qstrcmp(x.nome, "vNF") == 0;
        if (vNF && importacao)
            continue;
        if (vNF ? escrito != vNFRegra : Difere(escrito, x.regra))
            return QStringLiteral("A NF-e de número %1 não foi importada: o total %2 escrito na nota (%3) difere do "
                                  "somatório dos seus itens pela regra do leiaute da NF-e (%4).")
                .arg(NFe.Ide.nNF, 9, 10, QLatin1Char('0'))
                .arg(QLatin1String(x.nome), escrito.Texto(x.casas), (vNF ? vNFRegra : x.regra).Texto(x.casas));
    }
    return {};
}

QVariantMap TotaisEscritos(const TNFe& NFe)
{
    const TICMSTot& e = NFe.Total.ICMSTot;
    const TISSQNtot& s = NFe.Total.ISSQNtot;
    TotaisNF escritos;
    const std::pair<Moeda TotaisNF::*, Currency> pares[] = {
        {&TotaisNF::vBC, e.vBC},         {&TotaisNF::vICMS, e.vICMS},   {&TotaisNF::vICMSDeson, e.vICMSDeson},
        {&TotaisNF::vFCP, e.vFCP},       {&TotaisNF::vBCST, e.vBCST},   {&TotaisNF::vST, e.vST},
        {&TotaisNF::vFCPST, e.vFCPST},   {&TotaisNF::vFCPSTRet, e.vFCPSTRet}, {&TotaisNF::vProd, e.vProd},
        {&TotaisNF::vFrete, e.vFrete},   {&TotaisNF::vSeg, e.vSeg},     {&TotaisNF::vDesc, e.vDesc},
        {&TotaisNF::vII, e.vII},         {&TotaisNF::vIPI, e.vIPI},     {&TotaisNF::vIPIDevol, e.vIPIDevol},
        {&TotaisNF::vPIS, e.vPIS},       {&TotaisNF::vCOFINS, e.vCOFINS}, {&TotaisNF::vOutro, e.vOutro},
        {&TotaisNF::vNF, e.vNF},
        {&TotaisNF::qBCMono, e.qBCMono}, {&TotaisNF::vICMSMono, e.vICMSMono},
        {&TotaisNF::qBCMonoReten, e.qBCMonoReten}, {&TotaisNF::vICMSMonoReten, e.vICMSMonoReten},
        {&TotaisNF::qBCMonoRet, e.qBCMonoRet}, {&TotaisNF::vICMSMonoRet, e.vICMSMonoRet},
        {&TotaisNF::vServ, s.vServ},     {&TotaisNF::vBCISS, s.vBC},    {&TotaisNF::vISS, s.vISS},
        {&TotaisNF::vPISServ, s.vPIS},   {&TotaisNF::vCOFINSServ, s.vCOFINS}, {&TotaisNF::vDeducao, s.vDeducao},
        {&TotaisNF::vOutroISS, s.vOutro}, {&TotaisNF::vDescIncond, s.vDescIncond},
        {&TotaisNF::vDescCond, s.vDescCond}, {&TotaisNF::vISSRet, s.vISSRet}};
    for (const auto& [membro, valor] : pares)
        escritos.*membro = valor.Valor();
    QVariantMap colunas;
    for (int i = 0; i < kQuantosTotaisEscritos; ++i) {
        const TotalEscrito& t = kTotaisEscritos[i];
        colunas.insert(QLatin1String(t.coluna), (escritos.*t.total).Arredondada(t.casas).ParaDouble());
    }
    return colunas;
}

} // namespace zel::fiscal

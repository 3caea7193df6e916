#include "fiscal/totais_documento.h"

#include <utility>

namespace zel::fiscal {

namespace {

using T = TotaisNF;

TotaisNF Totais(const TNFe& NFe, bool deduzAusente)
{
    TotaisNF t;
    for (int i = 0; i < NFe.Det.Count(); ++i)
        t.Somar(ValoresDoItem(NFe, i, deduzAusente));
    return t;
}

// The totals written in the note (ICMSTot and ISSQNtot), each in the member its items add up to.
TotaisNF Escritos(const TNFe& NFe)
{
    const TICMSTot& e = NFe.Total.ICMSTot;
    const TISSQNtot& s = NFe.Total.ISSQNtot;
    TotaisNF escritos;
    const std::pair<Moeda TotaisNF::*, Currency> pares[] = {
        {&T::vBC, e.vBC},         {&T::vICMS, e.vICMS},   {&T::vICMSDeson, e.vICMSDeson},
        {&T::vFCPUFDest, e.vFCPUFDest}, {&T::vICMSUFDest, e.vICMSUFDest}, {&T::vICMSUFRemet, e.vICMSUFRemet},
        {&T::vFCP, e.vFCP},       {&T::vBCST, e.vBCST},   {&T::vST, e.vST},
        {&T::vFCPST, e.vFCPST},   {&T::vFCPSTRet, e.vFCPSTRet}, {&T::vProd, e.vProd},
        {&T::vFrete, e.vFrete},   {&T::vSeg, e.vSeg},     {&T::vDesc, e.vDesc},
        {&T::vII, e.vII},         {&T::vIPI, e.vIPI},     {&T::vIPIDevol, e.vIPIDevol},
        {&T::vPIS, e.vPIS},       {&T::vCOFINS, e.vCOFINS}, {&T::vOutro, e.vOutro},
        {&T::vNF, e.vNF},         {&T::vTotTrib, e.vTotTrib},
        {&T::qBCMono, e.qBCMono}, {&T::vICMSMono, e.vICMSMono},
        {&T::qBCMonoReten, e.qBCMonoReten}, {&T::vICMSMonoReten, e.vICMSMonoReten},
        {&T::qBCMonoRet, e.qBCMonoRet}, {&T::vICMSMonoRet, e.vICMSMonoRet},
        {&T::vServ, s.vServ},     {&T::vBCISS, s.vBC},    {&T::vISS, s.vISS},
        {&T::vPISServ, s.vPIS},   {&T::vCOFINSServ, s.vCOFINS}, {&T::vDeducao, s.vDeducao},
        {&T::vOutroISS, s.vOutro}, {&T::vDescIncond, s.vDescIncond},
        {&T::vDescCond, s.vDescCond}, {&T::vISSRet, s.vISSRet}};
    for (const auto& [membro, valor] : pares)
        escritos.*membro = valor.Valor();
    return escritos;
}

// What a written total may differ from the sum of its items by: the authority's own checks of the
// note's totals against their items tolerate R$ 0,01 either way (a total rounded once against
// items rounded each), and its check of vNF names no tolerance of its own. A note that differs by
// more was not authorised as it is.
const Moeda kTolerancia = Moeda::DeUnidades(Moeda::Escala / 100);

bool Difere(Moeda escrito, Moeda regra)
{
    const Moeda d = escrito - regra;
    return d > kTolerancia || -d > kTolerancia;
}

// Every written total that has items behind it, in the order it is checked (vNF last): its name
// in the clerk's message, its sign in vNF (0: not a part of it), the places it is written with,
// and whether it is held to its items only when written (vTotTrib, which the total and the items
// may each leave out: an absent one reads as zero).
struct Conferido {
    const char* nome;
    Moeda TotaisNF::*total;
    int sinal = 0;
    int casas = 2;
    bool seEscrito = false;
};
const Conferido kConferidos[] = {
    // ICMSTot
    {"vBC", &T::vBC},
    {"vICMS", &T::vICMS},
    {"vICMSDeson", &T::vICMSDeson},
    {"vFCPUFDest", &T::vFCPUFDest},
    {"vICMSUFDest", &T::vICMSUFDest},
    {"vICMSUFRemet", &T::vICMSUFRemet},
    {"vFCP", &T::vFCP},
    {"vBCST", &T::vBCST},
    {"vST", &T::vST, 1},
    {"vFCPST", &T::vFCPST, 1},
    {"vFCPSTRet", &T::vFCPSTRet},
    {"qBCMono", &T::qBCMono, 0, 4},
    {"vICMSMono", &T::vICMSMono},
    {"qBCMonoReten", &T::qBCMonoReten, 0, 4},
    {"vICMSMonoReten", &T::vICMSMonoReten},
    {"qBCMonoRet", &T::qBCMonoRet, 0, 4},
    {"vICMSMonoRet", &T::vICMSMonoRet},
    {"vProd", &T::vProd, 1},
    {"vFrete", &T::vFrete, 1},
    {"vSeg", &T::vSeg, 1},
    {"vDesc", &T::vDesc, -1},
    {"vII", &T::vII, 1},
    {"vIPI", &T::vIPI, 1},
    {"vIPIDevol", &T::vIPIDevol, 1},
    {"vPIS", &T::vPIS},
    {"vCOFINS", &T::vCOFINS},
    {"vOutro", &T::vOutro, 1},
    {"vTotTrib", &T::vTotTrib, 0, 2, true},
    // ISSQNtot
    {"vServ", &T::vServ, 1},
    {"vBC do ISSQNtot", &T::vBCISS},
    {"vISS", &T::vISS},
    {"vPIS do ISSQNtot", &T::vPISServ},
    {"vCOFINS do ISSQNtot", &T::vCOFINSServ},
    {"vDeducao", &T::vDeducao},
    {"vOutro do ISSQNtot", &T::vOutroISS},
    {"vDescIncond", &T::vDescIncond},
    {"vDescCond", &T::vDescCond},
    {"vISSRet", &T::vISSRet},
};

// An item's CFOP by its first digit: 1, 2 and 3 (from abroad) are entries, 5, 6 and 7 (abroad)
// exits.
bool CFOPEntrada(const QString& cfop)
{
    const QString c = cfop.trimmed();
    return c.startsWith(QLatin1Char('1')) || c.startsWith(QLatin1Char('2')) || c.startsWith(QLatin1Char('3'));
}
bool CFOPSaida(const QString& cfop)
{
    const QString c = cfop.trimmed();
    return c.startsWith(QLatin1Char('5')) || c.startsWith(QLatin1Char('6')) || c.startsWith(QLatin1Char('7'));
}

// The authority's rule of vNF leaves out the import operations (an item of CFOP 3xxx, whose vNF
// may carry the other taxes and charges of the import), which only an entry note (tpNF 0) can
// carry; and a direct sale of new vehicles (tpOp 2) totals without vST.
bool ImportacaoDeEntrada(const TNFe& NFe)
{
    if (NFe.Ide.tpNF != tnEntrada)
        return false;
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

QString Numero(const TNFe& NFe) { return QStringLiteral("%1").arg(NFe.Ide.nNF, 9, 10, QLatin1Char('0')); }

} // namespace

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

bool DeduzDesonAusente(const TNFe& NFe)
{
    const Moeda escrito = Centavos(NFe.Total.ICMSTot.vNF.Valor());
    return !Difere(escrito, Totais(NFe, true).vNF) || Difere(escrito, Totais(NFe, false).vNF);
}

TotaisNF TotaisDocumento(const TNFe& NFe)
{
    return Totais(NFe, DeduzDesonAusente(NFe));
}

namespace {

// The clerk's message when an item's CFOP is not of the note's type, naming the item and its CFOP.
QString DivergenciaOperacao(const TNFe& NFe)
{
    const bool saida = NFe.Ide.tpNF == tnSaida;
    for (int i = 0; i < NFe.Det.Count(); ++i) {
        const QString cfop = NFe.Det[i].Prod.CFOP.trimmed();
        if (saida ? !CFOPEntrada(cfop) : !CFOPSaida(cfop))
            continue;
        return QStringLiteral("A NF-e de número %1 não foi importada: é uma nota de %2 (tpNF %3) e o item %4 tem o "
                              "CFOP %5, de %6; a SEFAZ não autoriza tal nota (rejeição %7: \"CFOP de %6 para NF-e de "
                              "%2\"). Confira o arquivo com o emitente da nota.")
            .arg(Numero(NFe), saida ? QStringLiteral("saída") : QStringLiteral("entrada"),
                 saida ? QStringLiteral("1") : QStringLiteral("0"), QString::number(i + 1), cfop,
                 saida ? QStringLiteral("entrada") : QStringLiteral("saída"),
                 saida ? QStringLiteral("518") : QStringLiteral("519"));
    }
    return {};
}

} // namespace

QString DivergenciaTotais(const TNFe& NFe)
{
    if (const QString operacao = DivergenciaOperacao(NFe); !operacao.isEmpty())
        return operacao;
    const TotaisNF itens = TotaisDocumento(NFe);
    const TotaisNF escritos = Escritos(NFe);
    const auto escrito = [&](const Conferido& c) { return (escritos.*c.total).Arredondada(c.casas); };
    // vNF by the rule over the note's written totals, each of which agrees with its items within
    // the tolerance: the rule's figure over the items moved by what each written part differs
    // from its items. The authority's check of vNF names no tolerance: it holds to the cent.
    Moeda vNFRegra = itens.vNF;
    for (const Conferido& c : kConferidos)
        if (c.sinal != 0) {
            const Moeda diferenca = escrito(c) - itens.*c.total;
            vNFRegra += c.sinal > 0 ? diferenca : -diferenca;
        }
    if (FaturamentoDiretoVeiculos(NFe))
        vNFRegra -= Centavos(escritos.vST);
    const auto recusa = [&](const char* nome, Moeda figura, Moeda regra, int casas) {
        return QStringLiteral("A NF-e de número %1 não foi importada: o total %2 escrito na nota (%3) difere do "
                              "somatório dos seus itens pela regra do leiaute da NF-e (%4).")
            .arg(Numero(NFe), QLatin1String(nome), figura.Texto(casas), regra.Texto(casas));
    };
    for (const Conferido& c : kConferidos)
        if ((!c.seEscrito || escrito(c) != Moeda()) && Difere(escrito(c), itens.*c.total))
            return recusa(c.nome, escrito(c), itens.*c.total, c.casas);
    const Moeda vNF = Centavos(escritos.vNF);
    if (!ImportacaoDeEntrada(NFe) && vNF != vNFRegra)
        return recusa("vNF", vNF, vNFRegra, 2);
    return {};
}

QVariantMap TotaisEscritos(const TNFe& NFe)
{
    const TotaisNF escritos = Escritos(NFe);
    QVariantMap colunas;
    for (int i = 0; i < kQuantosTotaisEscritos; ++i) {
        const TotalEscrito& t = kTotaisEscritos[i];
        colunas.insert(QLatin1String(t.coluna), (escritos.*t.total).Arredondada(t.casas).ParaDouble());
    }
    return colunas;
}

bool TotalDifereDosItens(Moeda escrito, Moeda itens)
{
    return Difere(escrito, itens);
}

} // namespace zel::fiscal

// NF-e XML reader: line items (product groups and taxes).
#include "fiscal_toolkit/xml/leitor.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_reader.h"
#include "nfe_model/nfe_reader_util.h"

#include <charconv>
#include <cmath>
#include <type_traits>

using namespace nfer;

namespace {
// A group's list of fields, made once: where each field's value goes is kept as its place in the
// group. An item's group is read with the list as it is and the group's address, to which those
// places are added, instead of a list built name by name for every item. The groups read are those
// of an item just added, none of the list's places written since: an absent field needs no reset
// where the group's default is the reset's value.
template <class G>
class CamposDoGrupo {
public:
    CamposDoGrupo(const G& modelo, std::initializer_list<CampoLido> campos)
    {
        campos_.reserve(campos.size());
        lugares_.reserve(campos.size());
        for (const CampoLido& c : campos) {
            lugares_.push_back(c.destino ? static_cast<const char*>(c.destino) - reinterpret_cast<const char*>(&modelo)
                                         : -1);
            if (c.destino && !Zerado(c.forma, c.destino))
                padraoZerado_ = false;
            campos_.push_back(c);
            campos_.back().destino = nullptr; // (the model's, gone with it: each reading gives its own)
        }
        porNome_.Montar(campos_.data(), campos_.size(), lugares_.data());
    }

    // Reads the group's fields into g, a group of an item just added.
    template <class R>
    void Ler(R& L, G& g) const
    {
        char* const base = reinterpret_cast<char*>(&g);
        const size_t n = campos_.size();
        if constexpr (std::is_same_v<R, LeitorPlano>) {
            L.L.LerCampos(campos_.data(), n, base, lugares_.data(), padraoZerado_, &porNome_);
        } else {
            // (the text's ways read a list field by field)
            for (size_t i = 0; i < n; ++i) {
                CampoLido c = campos_[i];
                if (lugares_[i] >= 0)
                    c.destino = base + lugares_[i];
                LerCampos(L, {c});
            }
        }
    }

private:
    // Whether the value at v is the one an absent field of the form is reset to (a form that is
    // not reset, a code, always is).
    static bool Zerado(CampoLido::Forma f, const void* v)
    {
        switch (f) {
        case CampoLido::Texto:
        case CampoLido::Espacos: return static_cast<const QString*>(v)->isNull();
        case CampoLido::Inteiro: return *static_cast<const int*>(v) == 0;
        case CampoLido::Double: return *static_cast<const double*>(v) == 0 && !std::signbit(*static_cast<const double*>(v));
        case CampoLido::Moeda: return static_cast<const Currency*>(v)->Valor().Unidades() == 0;
        default: return true;
        }
    }
    std::vector<CampoLido> campos_;
    std::vector<std::ptrdiff_t> lugares_;
    bool padraoZerado_ = true; // every place holds its reset value in a new group
    CamposPorNome porNome_;
};

const QString DET = QStringLiteral("<det nItem=");
const QString FIM_DET = QStringLiteral("</det>");

// The PIS and COFINS groups, and their ST twins, carry the same five amounts under the tax's names
// (after the situation's code, when the group has one).
template <class G, class E>
CamposDoGrupo<G> Contribuicao(G& g, E* cst, E (*conv)(bool&, const QString&), Nome aliquota, Nome valor,
                              Currency& vBC, Currency& pAliquota, Currency& qBCProd, Currency& vAliqProd,
                              Currency& vValor)
{
    return CamposDoGrupo<G>(g, {{ZEL_NOME("CST"), cst, conv},
                                {ZEL_NOME("vBC"), &vBC},
                                {aliquota, &pAliquota},
                                {ZEL_NOME("qBCProd"), &qBCProd},
                                {ZEL_NOME("vAliqProd"), &vAliqProd},
                                {valor, &vValor}});
}
template <class G>
CamposDoGrupo<G> Contribuicao(G& g, Nome aliquota, Nome valor, Currency& vBC, Currency& pAliquota, Currency& qBCProd,
                              Currency& vAliqProd, Currency& vValor)
{
    return CamposDoGrupo<G>(g, {{ZEL_NOME("vBC"), &vBC},
                                {aliquota, &pAliquota},
                                {ZEL_NOME("qBCProd"), &qBCProd},
                                {ZEL_NOME("vAliqProd"), &vAliqProd},
                                {valor, &vValor}});
}
} // namespace

// Items are cut out one by one between the first "<det nItem=" and "<total"; each item is then
// read with the reader confined to its own text.
void TNFeR::LerDet(LeitorTexto& R, const QString& texto, QChar aspas)
{
    vorq::TLeitor& L = R.L;
    FNFe.Det.Clear();
    const int A = texto.indexOf(DET);
    const int B = texto.indexOf(QLatin1String("<total"));
    if (A < 0 || B < 0 || B <= A)
        return;
    QString S = texto.mid(A, B - A);
    if (S.contains(QLatin1Char('\r')))
        S.remove(QStringLiteral("\r\n"));

    int pos = 0;
    for (;;) {
        const int a = S.indexOf(DET, pos);
        const int fim = S.indexOf(FIM_DET, pos);
        if (a < 0 || fim < 0 || fim + FIM_DET.size() <= a)
            break;
        const QString C = S.mid(a, fim + FIM_DET.size() - a);
        pos = fim + FIM_DET.size();

        L.Arquivo = C;
        const int p = C.indexOf(QLatin1String("nItem=")) + 6 + 1;
        const int q = C.indexOf(aspas, p);
        const QString numero = q < 0 ? C.mid(p) : C.mid(p, q - p);
        const int N = InteiroObrigatorio(numero, QStringLiteral("det nItem"));

        L.rExtrai(1, QStringLiteral("det nItem=") + aspas + QString::number(N) + aspas, QStringLiteral("det"));
        TDetCollectionItem& item = FNFe.Det.Add();
        item.Prod.nItem = FNFe.Det.Count();
        LerItem(R, FNFe.Det.Count() - 1);
    }
    L.Arquivo = texto;
}

// What the loop above does to a text without line breaks in its items, each of which is one
// "det" element opened by "<det nItem=" + its number as written: the item's text is that
// element's, and so is the group rExtrai finds in it.
bool TNFeR::ItensNoIndice(const QString& texto, QChar aspas)
{
    const vorq::TLeitorIndexado& X = *FIndice;
    FItens.clear();
    // Where "<det nItem=" and "<total" first occur: at the opening tag of an element, in a text
    // the index accepts (or at an empty-element tag "<total.../>", which it leaves out).
    const QStringView t(texto);
    int idDet = X.IdDoNome(u"det"); // written exactly so, or no "<det nItem=" at all
    if (idDet >= 0 && X.VariasGrafias(idDet))
        return false; // items among elements of another spelling: the scans cut them
    if (idDet >= 0 && X.NomeDoId(idDet) != QLatin1String("det"))
        idDet = -1;
    const auto& el = X.Elementos();
    qsizetype A = -1, B = -1;
    if (idDet >= 0)
        for (auto [it, fimDets] = X.ElementosDoNome(idDet); A < 0 && it != fimDets; ++it)
            if (t.sliced(el[size_t(*it)].abre).startsWith(DET))
                A = el[size_t(*it)].abre;
    for (int k = 0; k < X.QuantosNomes(); ++k) {
        if (!X.VariasGrafias(k)) {
            if (X.NomeDoId(k).startsWith(QLatin1String("total"))) {
                const qsizetype abre = el[size_t(*X.ElementosDoNome(k).first)].abre;
                if (B < 0 || abre < B)
                    B = abre;
            }
            continue;
        }
        // A name in several letter cases: its first element whose own spelling starts so.
        for (auto [it, fim] = X.ElementosDoNome(k); it != fim; ++it)
            if (X.Nome(*it).startsWith(QLatin1String("total"))) {
                if (B < 0 || el[size_t(*it)].abre < B)
                    B = el[size_t(*it)].abre;
                break;
            }
    }
    for (const vorq::TLeitorIndexado::TVazio& v : X.Vazios())
        if (t.sliced(v.nome, v.tamanho).startsWith(QLatin1String("total")) && (B < 0 || v.abre < B))
            B = v.abre;
    if (A < 0 || B < 0 || B <= A)
        return true;
    const QStringView S = QStringView(texto).sliced(A, B - A);
    if (X.TemRetornos() && S.contains(QLatin1Char('\r')))
        return false;
    // In a text the index accepts, "<det nItem=" and "</det>" occur only as the opening and
    // closing tags of "det" elements: the loop's searches become steps through those elements.
    std::vector<int> dets;
    for (auto [it, fimDets] = X.ElementosDoNome(idDet); it != fimDets && el[size_t(*it)].abre < B; ++it)
        if (el[size_t(*it)].abre >= A)
            dets.push_back(*it);
    if (dets.empty())
        return false;
    size_t ka = 0, kf = 0;
    qsizetype pos = A;
    for (;;) {
        // S.indexOf(DET, pos) and S.indexOf(FIM_DET, pos), both whole inside S
        while (ka < dets.size()
               && (X.Elementos()[dets[ka]].abre < pos || !t.sliced(X.Elementos()[dets[ka]].abre).startsWith(DET)))
            ++ka;
        while (kf < dets.size() && X.Elementos()[dets[kf]].fecha < pos)
            ++kf;
        const qsizetype a = ka < dets.size() && X.Elementos()[dets[ka]].abre + DET.size() <= B ? X.Elementos()[dets[ka]].abre : -1;
        const qsizetype fim = kf < dets.size() && X.Elementos()[dets[kf]].fim <= B ? X.Elementos()[dets[kf]].fecha : -1;
        if (a < 0 || fim < 0 || fim + FIM_DET.size() <= a)
            break;
        if (ka != kf)
            return false; // an item's text would not be one element
        const QStringView C = t.sliced(a, fim + FIM_DET.size() - a);
        pos = fim + FIM_DET.size();
        // C starts with DET ("<det nItem="): its "nItem=" is at 5, the number after one character
        const qsizetype p = DET.size() + 1;
        const qsizetype q = C.indexOf(aspas, p);
        const QStringView numero = q < 0 ? C.mid(p) : C.mid(p, q - p);
        bool ok = false;
        const int N = numero.trimmed().toInt(&ok);
        if (!ok)
            return false; // the scans raise the error, at their point of the reading
        // rExtrai finds the element itself only through "<det nItem=" + aspas + N + aspas
        // followed by '>' or ' '.
        char digitos[16];
        const qsizetype nd = std::to_chars(digitos, digitos + sizeof(digitos), N).ptr - digitos;
        const qsizetype fimAbre = DET.size() + 1 + nd + 1;
        if (C.size() <= fimAbre || C[DET.size()] != aspas || C[fimAbre - 1] != aspas
            || (C[fimAbre] != u'>' && C[fimAbre] != u' ') || C.sliced(DET.size() + 1, nd) != QLatin1StringView(digitos, nd))
            return false;
        FItens.push_back(dets[ka]);
    }
    return true;
}

void TNFeR::LerDet(LeitorIndice& R, const QString&, QChar) { LerItens(R, FItens); }
void TNFeR::LerDet(LeitorPlano& R, const QString&, QChar) { LerItens(R, R.L.Itens()); }

template <class R>
void TNFeR::LerItens(R& L, const std::vector<int>& itens)
{
    FNFe.Det.Clear();
    FNFe.Det.Reserve(int(itens.size()));
    for (const int e : itens) {
        L.L.DefinirNivel(1, e);
        TDetCollectionItem& item = FNFe.Det.Add();
        item.Prod.nItem = FNFe.Det.Count();
        LerItem(L, FNFe.Det.Count() - 1);
    }
}

template <class R>
void TNFeR::LerItem(R& L, int indice)
{
    TDetCollectionItem& d = FNFe.Det[indice];
    const auto grupoItem = L.Grupo();
    d.infAdProd = S(L, ZEL_NOME("infAdProd"));
    LerItemProd(L, indice);
    L.SetGrupo(grupoItem);
    LerItemImposto(L, indice);
    if (L.Extrai(2, ZEL_NOME("impostoDevol"))) {
        d.pDevol = D(L, ZEL_NOME("pDevol"));
        if (L.Extrai(3, ZEL_NOME("IPI")))
            d.vIPIDevol = D(L, ZEL_NOME("vIPIDevol"));
    }
}

template <class R>
void TNFeR::LerItemProd(R& L, int indice)
{
    if (!L.Extrai(2, ZEL_NOME("prod")))
        return;
    TProd& p = FNFe.Det[indice].Prod;
    // (indEscala, CNPJFab and cBenef from layout 4.00 on)
    const auto campos = [](bool v4) {
        TProd p;
        return CamposDoGrupo<TProd>(p, {
            {ZEL_NOME("cProd"), &p.cProd},
            {ZEL_NOME("cEAN"), &p.cEAN},
            {ZEL_NOME("xProd"), &p.xProd},
            {ZEL_NOME("NCM"), &p.NCM},
            {ZEL_NOME("CEST"), &p.CEST},
            // (layout 4.00 on)
            {ZEL_NOME("indEscala"), v4 ? &p.indEscala : nullptr, StrParaIndEscala},
            {ZEL_NOME("CNPJFab"), v4 ? &p.CNPJFab : nullptr},
            {ZEL_NOME("cBenef"), v4 ? &p.cBenef : nullptr},
            {ZEL_NOME("EXTIPI"), &p.EXTIPI},
            CampoLido::Esp(ZEL_NOME("CFOP"), &p.CFOP),
            {ZEL_NOME("uCom"), &p.uCom},
            {ZEL_NOME("qCom"), &p.qCom},
            {ZEL_NOME("vUnCom"), &p.vUnCom},
            {ZEL_NOME("vProd"), &p.vProd},
            {ZEL_NOME("cEANTrib"), &p.cEANTrib},
            {ZEL_NOME("uTrib"), &p.uTrib},
            {ZEL_NOME("qTrib"), &p.qTrib},
            {ZEL_NOME("vUnTrib"), &p.vUnTrib},
            {ZEL_NOME("vFrete"), &p.vFrete},
            {ZEL_NOME("vSeg"), &p.vSeg},
            {ZEL_NOME("vDesc"), &p.vDesc},
            {ZEL_NOME("vOutro"), &p.vOutro},
            CampoLido::DeDecimal(ZEL_NOME("indTot"), &p.IndTot, StrParaIndicadorTotal),
            {ZEL_NOME("xPed"), &p.xPed},
            {ZEL_NOME("nItemPed"), &p.nItemPed},
            {ZEL_NOME("nRECOPI"), &p.nRECOPI},
            {ZEL_NOME("nFCI"), &p.nFCI},
        });
    };
    static const CamposDoGrupo<TProd> kCampos = campos(false), kCampos4 = campos(true);
    (FNFe.infNFe.Versao() + 1e-6 >= 4.00 ? kCampos4 : kCampos).Ler(L, p);

    p.NVE.Clear();
    for (int i = 1; L.Extrai(3, ZEL_NOME("NVE"), i); ++i)
        p.NVE.Add().NVE = S(L, ZEL_NOME("NVE"));

    p.DI.Clear();
    for (int i = 1; L.Extrai(3, ZEL_NOME("DI"), i); ++i) {
        TDICollectionItem& di = p.DI.Add();
        di.nDi = S(L, ZEL_NOME("nDI"));
        di.dDi = Dt(L, ZEL_NOME("dDI"));
        di.xLocDesemb = S(L, ZEL_NOME("xLocDesemb"));
        di.UFDesemb = S(L, ZEL_NOME("UFDesemb"));
        di.dDesemb = Dt(L, ZEL_NOME("dDesemb"));
        di.tpViaTransp = CI(L, ZEL_NOME("tpViaTransp"), StrParaTipoViaTransp);
        di.vAFRMM = D(L, ZEL_NOME("vAFRMM"));
        di.tpIntermedio = CI(L, ZEL_NOME("tpIntermedio"), StrParaTipoIntermedio);
        di.CNPJ = L.CNPJCPF();
        di.UFTerceiro = S(L, ZEL_NOME("UFTerceiro"));
        di.cExportador = S(L, ZEL_NOME("cExportador"));
        for (int j = 1; L.Extrai(4, ZEL_NOME("adi"), j); ++j) {
            TAdiCollectionItem& a = di.adi.Add();
            a.nAdicao = I(L, ZEL_NOME("nAdicao"));
            a.nSeqAdi = I(L, ZEL_NOME("nSeqAdic"));
            a.cFabricante = S(L, ZEL_NOME("cFabricante"));
            a.vDescDI = D(L, ZEL_NOME("vDescDI"));
            a.nDraw = S(L, ZEL_NOME("nDraw"));
        }
    }

    p.detExport.Clear();
    for (int i = 1; L.Extrai(3, ZEL_NOME("detExport"), i); ++i) {
        TdetExportCollectionItem& e = p.detExport.Add();
        e.nDraw = S(L, ZEL_NOME("nDraw"));
        if (L.Extrai(4, ZEL_NOME("exportInd"))) {
            e.nRE = S(L, ZEL_NOME("nRE"));
            e.chNFe = S(L, ZEL_NOME("chNFe"));
            e.qExport = D(L, ZEL_NOME("qExport"));
        }
    }

    p.rastro.Clear();
    for (int i = 1; L.Extrai(3, ZEL_NOME("rastro"), i); ++i) {
        TrastroCollectionItem& r = p.rastro.Add();
        r.nLote = S(L, ZEL_NOME("nLote"));
        r.qLote = D(L, ZEL_NOME("qLote"));
        r.dFab = Dt(L, ZEL_NOME("dFab"));
        r.dVal = Dt(L, ZEL_NOME("dVal"));
        r.cAgreg = S(L, ZEL_NOME("cAgreg"));
    }

    if (L.Extrai(3, ZEL_NOME("veicProd"))) {
        TveicProd& v = p.veicProd;
        v.tpOP = C(L, ZEL_NOME("tpOp"), StrParaTipoOperacao);
        v.chassi = S(L, ZEL_NOME("chassi"));
        v.cCor = S(L, ZEL_NOME("cCor"));
        v.xCor = S(L, ZEL_NOME("xCor"));
        v.pot = S(L, ZEL_NOME("pot"));
        v.Cilin = S(L, ZEL_NOME("cilin"));
        v.pesoL = S(L, ZEL_NOME("pesoL"));
        v.pesoB = S(L, ZEL_NOME("pesoB"));
        v.nSerie = S(L, ZEL_NOME("nSerie"));
        v.tpComb = S(L, ZEL_NOME("tpComb"));
        v.nMotor = S(L, ZEL_NOME("nMotor"));
        v.CMT = S(L, ZEL_NOME("CMT"));
        v.dist = S(L, ZEL_NOME("dist"));
        v.anoMod = I(L, ZEL_NOME("anoMod"));
        v.anoFab = I(L, ZEL_NOME("anoFab"));
        v.tpPint = S(L, ZEL_NOME("tpPint"));
        v.tpVeic = I(L, ZEL_NOME("tpVeic"));
        v.espVeic = I(L, ZEL_NOME("espVeic"));
        v.VIN = S(L, ZEL_NOME("VIN"));
        v.condVeic = C(L, ZEL_NOME("condVeic"), StrParaCondicaoVeiculo);
        v.cMod = S(L, ZEL_NOME("cMod"));
        v.cCorDENATRAN = S(L, ZEL_NOME("cCorDENATRAN"));
        v.lota = I(L, ZEL_NOME("lota"));
        v.tpRest = I(L, ZEL_NOME("tpRest"));
    }

    p.med.Clear();
    for (int i = 1; L.Extrai(3, ZEL_NOME("med"), i); ++i) {
        TmedCollectionItem& m = p.med.Add();
        m.cProdANVISA = S(L, ZEL_NOME("cProdANVISA"));
        m.nLote = S(L, ZEL_NOME("nLote"));
        m.qLote = D(L, ZEL_NOME("qLote"));
        m.dFab = Dt(L, ZEL_NOME("dFab"));
        m.dVal = Dt(L, ZEL_NOME("dVal"));
        m.vPMC = D(L, ZEL_NOME("vPMC"));
    }

    p.arma.Clear();
    for (int i = 1; L.Extrai(3, ZEL_NOME("arma"), i); ++i) {
        TarmaCollectionItem& a = p.arma.Add();
        a.tpArma = C(L, ZEL_NOME("tpArma"), StrParaTipoArma);
        a.nSerie = S(L, ZEL_NOME("nSerie"));
        a.nCano = S(L, ZEL_NOME("nCano"));
        a.descr = S(L, ZEL_NOME("descr"));
    }

    if (L.Extrai(3, ZEL_NOME("comb"))) {
        TComb& c = p.comb;
        c.cProdANP = I(L, ZEL_NOME("cProdANP"));
        c.pMixGN = D(L, ZEL_NOME("pMixGN"));
        c.descANP = S(L, ZEL_NOME("descANP"));
        LerDecimais(L, {
            {ZEL_NOME("pGLP"), &c.pGLP},
            {ZEL_NOME("pGNn"), &c.pGNn},
            {ZEL_NOME("pGNi"), &c.pGNi},
            {ZEL_NOME("vPart"), &c.vPart},
        });
        c.CODIF = E(L, ZEL_NOME("CODIF"));
        c.qTemp = D(L, ZEL_NOME("qTemp"));
        c.UFcons = S(L, ZEL_NOME("UFCons"));
        c.ICMSCons.UFcons = c.UFcons;
        if (L.Extrai(4, ZEL_NOME("CIDE"))) {
            LerDecimais(L, {
                {ZEL_NOME("qBCProd"), &c.CIDE.qBCProd},
                {ZEL_NOME("vAliqProd"), &c.CIDE.vAliqProd},
                {ZEL_NOME("vCIDE"), &c.CIDE.vCIDE},
            });
        }
        if (L.Extrai(4, ZEL_NOME("encerrante"))) {
            c.encerrante.nBico = I(L, ZEL_NOME("nBico"));
            c.encerrante.nBomba = I(L, ZEL_NOME("nBomba"));
            c.encerrante.nTanque = I(L, ZEL_NOME("nTanque"));
            c.encerrante.vEncIni = D(L, ZEL_NOME("vEncIni"));
            c.encerrante.vEncFin = D(L, ZEL_NOME("vEncFin"));
        }
        if (L.Extrai(4, ZEL_NOME("ICMSComb"))) {
            LerDecimais(L, {
                {ZEL_NOME("vBCICMS"), &c.ICMS.vBCICMS},
                {ZEL_NOME("vICMS"), &c.ICMS.vICMS},
                {ZEL_NOME("vBCICMSST"), &c.ICMS.vBCICMSST},
                {ZEL_NOME("vICMSST"), &c.ICMS.vICMSST},
            });
        }
        if (L.Extrai(4, ZEL_NOME("ICMSInter"))) {
            c.ICMSInter.vBCICMSSTDest = D(L, ZEL_NOME("vBCICMSSTDest"));
            c.ICMSInter.vICMSSTDest = D(L, ZEL_NOME("vICMSSTDest"));
        }
        if (L.Extrai(4, ZEL_NOME("ICMSCons"))) {
            c.ICMSCons.vBCICMSSTCons = D(L, ZEL_NOME("vBCICMSSTCons"));
            c.ICMSCons.vICMSSTCons = D(L, ZEL_NOME("vICMSSTCons"));
            c.ICMSCons.UFcons = S(L, ZEL_NOME("UFCons"));
        }
    }
}

template <class R>
void TNFeR::LerItemImposto(R& L, int indice)
{
    TImposto& imp = FNFe.Det[indice].Imposto;
    if (!L.Extrai(2, ZEL_NOME("imposto")))
        return;
    imp.vTotTrib = D(L, ZEL_NOME("vTotTrib"));

    if (L.Extrai(3, ZEL_NOME("ICMS"))) {
        TICMS& m = imp.ICMS;
        static const CamposDoGrupo<TICMS> kCampos = [] {
            TICMS m;
            return CamposDoGrupo<TICMS>(m, {
                {ZEL_NOME("orig"), &m.orig, StrParaOrigemMercadoria},
                {ZEL_NOME("CST"), &m.CST, StrParaCSTIcms},
                CampoLido::DeInteiro(ZEL_NOME("CSOSN"), &m.CSOSN, StrParaCSOSNIcms),
                {ZEL_NOME("modBC"), &m.modBC, StrParaDeterminacaoBaseIcms},
                {ZEL_NOME("modBCST"), &m.modBCST, StrParaDeterminacaoBaseIcmsST},
                {ZEL_NOME("UFST"), &m.UFST},
                {ZEL_NOME("motDesICMS"), &m.motDesICMS, StrParaMotivoDesoneracaoICMS},
                {ZEL_NOME("pRedBC"), &m.pRedBC},
                {ZEL_NOME("vBC"), &m.vBC},
                {ZEL_NOME("pICMS"), &m.pICMS},
                {ZEL_NOME("vICMSOp"), &m.vICMSOp},
                {ZEL_NOME("pDif"), &m.pDif},
                {ZEL_NOME("vICMSDif"), &m.vICMSDif},
                {ZEL_NOME("vICMS"), &m.vICMS},
                {ZEL_NOME("vBCFCP"), &m.vBCFCP},
                {ZEL_NOME("pFCP"), &m.pFCP},
                {ZEL_NOME("vFCP"), &m.vFCP},
                {ZEL_NOME("pMVAST"), &m.pMVAST},
                {ZEL_NOME("pRedBCST"), &m.pRedBCST},
                {ZEL_NOME("vBCST"), &m.vBCST},
                {ZEL_NOME("pICMSST"), &m.pICMSST},
                {ZEL_NOME("vICMSST"), &m.vICMSST},
                {ZEL_NOME("vBCFCPST"), &m.vBCFCPST},
                {ZEL_NOME("pFCPST"), &m.pFCPST},
                {ZEL_NOME("vFCPST"), &m.vFCPST},
                {ZEL_NOME("pBCOp"), &m.pBCOp},
                {ZEL_NOME("vBCSTRet"), &m.vBCSTRet},
                {ZEL_NOME("vICMSSTRet"), &m.vICMSSTRet},
                {ZEL_NOME("vICMSDeson"), &m.vICMSDeson},
                {ZEL_NOME("indDeduzDeson"), &m.indDeduzDeson},
                {ZEL_NOME("vBCFCPSTRet"), &m.vBCFCPSTRet},
                {ZEL_NOME("pFCPSTRet"), &m.pFCPSTRet},
                {ZEL_NOME("vFCPSTRet"), &m.vFCPSTRet},
                {ZEL_NOME("pST"), &m.pST},
                {ZEL_NOME("pCredSN"), &m.pCredSN},
                {ZEL_NOME("vCredICMSSN"), &m.vCredICMSSN},
                {ZEL_NOME("vBCSTDest"), &m.vBCSTDest},
                {ZEL_NOME("vICMSSTDest"), &m.vICMSSTDest},
            });
        }();
        kCampos.Ler(L, m);
        // A monophase fuel situation (layout of 2023): its quantity, rate per unit and tax, read
        // only for those situations.
        if (m.CST == cst02 || m.CST == cst15 || m.CST == cst53 || m.CST == cst61) {
            static const CamposDoGrupo<TICMS> kCamposMono = [] {
                TICMS m;
                return CamposDoGrupo<TICMS>(m, {
                    {ZEL_NOME("qBCMono"), &m.qBCMono},
                    {ZEL_NOME("adRemICMS"), &m.adRemICMS},
                    {ZEL_NOME("vICMSMono"), &m.vICMSMono},
                    {ZEL_NOME("qBCMonoReten"), &m.qBCMonoReten},
                    {ZEL_NOME("adRemICMSReten"), &m.adRemICMSReten},
                    {ZEL_NOME("vICMSMonoReten"), &m.vICMSMonoReten},
                    {ZEL_NOME("pRedAdRem"), &m.pRedAdRem},
                    {ZEL_NOME("vICMSMonoOp"), &m.vICMSMonoOp},
                    {ZEL_NOME("vICMSMonoDif"), &m.vICMSMonoDif},
                    {ZEL_NOME("qBCMonoRet"), &m.qBCMonoRet},
                    {ZEL_NOME("adRemICMSRet"), &m.adRemICMSRet},
                    {ZEL_NOME("vICMSMonoRet"), &m.vICMSMonoRet},
                    {ZEL_NOME("motRedAdRem"), &m.motRedAdRem},
                });
            }();
            kCamposMono.Ler(L, m);
        }
        if (m.CST == cst10 && !m.UFST.isEmpty())
            m.CST = cstPart10;
        else if (m.CST == cst90 && !m.UFST.isEmpty())
            m.CST = cstPart90;
        else if (m.CST == cst41 && (m.vBCSTRet > 0 || m.vICMSSTRet > 0 || m.vBCSTDest > 0 || m.vICMSSTDest > 0))
            m.CST = cstRep41;
    }

    if (L.Extrai(3, ZEL_NOME("ICMSUFDest"))) {
        TICMSUFDest& u = imp.ICMSUFDest;
        static const CamposDoGrupo<TICMSUFDest> kCampos = [] {
            TICMSUFDest u;
            return CamposDoGrupo<TICMSUFDest>(u, {
                {ZEL_NOME("vBCUFDest"), &u.vBCUFDest},
                {ZEL_NOME("vBCFCPUFDest"), &u.vBCFCPUFDest},
                {ZEL_NOME("pFCPUFDest"), &u.pFCPUFDest},
                {ZEL_NOME("pICMSUFDest"), &u.pICMSUFDest},
                {ZEL_NOME("pICMSInter"), &u.pICMSInter},
                {ZEL_NOME("pICMSInterPart"), &u.pICMSInterPart},
                {ZEL_NOME("vFCPUFDest"), &u.vFCPUFDest},
                {ZEL_NOME("vICMSUFDest"), &u.vICMSUFDest},
                {ZEL_NOME("vICMSUFRemet"), &u.vICMSUFRemet},
            });
        }();
        kCampos.Ler(L, u);
    }

    if (L.Extrai(3, ZEL_NOME("IPI"))) {
        TIPI& ipi = imp.IPI;
        static const CamposDoGrupo<TIPI> kCampos = [] {
            TIPI ipi;
            return CamposDoGrupo<TIPI>(ipi, {
                {ZEL_NOME("clEnq"), &ipi.clEnq},
                {ZEL_NOME("CNPJProd"), &ipi.CNPJProd},
                {ZEL_NOME("cSelo"), &ipi.cSelo},
                {ZEL_NOME("qSelo"), &ipi.qSelo},
                {ZEL_NOME("cEnq"), &ipi.cEnq},
            });
        }();
        kCampos.Ler(L, ipi);
        ipi.CST = FNFe.Ide.tpNF == tnEntrada ? ipi53 : ipi03;
        if (L.Extrai(4, ZEL_NOME("IPITrib"))) {
            static const CamposDoGrupo<TIPI> kCamposTrib = [] {
                TIPI ipi;
                return CamposDoGrupo<TIPI>(ipi, {
                    {ZEL_NOME("CST"), &ipi.CST, StrParaCstIpi},
                    {ZEL_NOME("vBC"), &ipi.vBC},
                    {ZEL_NOME("qUnid"), &ipi.qUnid},
                    {ZEL_NOME("vUnid"), &ipi.vUnid},
                    {ZEL_NOME("pIPI"), &ipi.pIPI},
                    {ZEL_NOME("vIPI"), &ipi.vIPI},
                });
            }();
            kCamposTrib.Ler(L, ipi);
        }
        if (L.Extrai(4, ZEL_NOME("IPINT")))
            ipi.CST = C(L, ZEL_NOME("CST"), StrParaCstIpi);
    }

    if (L.Extrai(3, ZEL_NOME("II"))) {
        static const CamposDoGrupo<TII> kCampos = [] {
            TII i;
            return CamposDoGrupo<TII>(i, {
                {ZEL_NOME("vBC"), &i.vBc},
                {ZEL_NOME("vDespAdu"), &i.vDespAdu},
                {ZEL_NOME("vII"), &i.vII},
                {ZEL_NOME("vIOF"), &i.vIOF},
            });
        }();
        kCampos.Ler(L, imp.II);
    }

    if (L.Extrai(3, ZEL_NOME("PIS"))) {
        static const CamposDoGrupo<TPIS> kCampos = [] {
            TPIS p;
            return Contribuicao(p, &p.CST, StrParaCstPis, ZEL_NOME("pPIS"), ZEL_NOME("vPIS"), p.vBC,
                                                       p.pPIS, p.qBCProd, p.vAliqProd, p.vPIS);
        }();
        kCampos.Ler(L, imp.PIS);
    }
    if (L.Extrai(3, ZEL_NOME("PISST"))) {
        static const CamposDoGrupo<TPISST> kCampos = [] {
            TPISST p;
            return Contribuicao(p, ZEL_NOME("pPIS"), ZEL_NOME("vPIS"), p.vBc, p.pPis, p.qBCProd,
                                                         p.vAliqProd, p.vPIS);
        }();
        kCampos.Ler(L, imp.PISST);
    }
    if (L.Extrai(3, ZEL_NOME("COFINS"))) {
        static const CamposDoGrupo<TCOFINS> kCampos = [] {
            TCOFINS c;
            return Contribuicao(c, &c.CST, StrParaCstCofins, ZEL_NOME("pCOFINS"),
                                                          ZEL_NOME("vCOFINS"), c.vBC, c.pCOFINS, c.qBCProd, c.vAliqProd,
                                                          c.vCOFINS);
        }();
        kCampos.Ler(L, imp.COFINS);
    }
    if (L.Extrai(3, ZEL_NOME("COFINSST"))) {
        static const CamposDoGrupo<TCOFINSST> kCampos = [] {
            TCOFINSST c;
            return Contribuicao(c, ZEL_NOME("pCOFINS"), ZEL_NOME("vCOFINS"), c.vBC, c.pCOFINS,
                                                            c.qBCProd, c.vAliqProd, c.vCOFINS);
        }();
        kCampos.Ler(L, imp.COFINSST);
    }
    if (L.Extrai(3, ZEL_NOME("ISSQN"))) {
        TISSQN& s = imp.ISSQN;
        static const CamposDoGrupo<TISSQN> kCampos = [] {
            TISSQN s;
            return CamposDoGrupo<TISSQN>(s, {
                {ZEL_NOME("vBC"), &s.vBC},
                {ZEL_NOME("vAliq"), &s.vAliq},
                {ZEL_NOME("vISSQN"), &s.vISSQN},
                {ZEL_NOME("cMunFG"), &s.cMunFG},
                {ZEL_NOME("cListServ"), &s.cListServ},
                {ZEL_NOME("cSitTrib"), &s.cSitTrib, StrParaISSQNcSitTrib},
                {ZEL_NOME("vDeducao"), &s.vDeducao},
                {ZEL_NOME("vOutro"), &s.vOutro},
                {ZEL_NOME("vDescIncond"), &s.vDescIncond},
                {ZEL_NOME("vDescCond"), &s.vDescCond},
                {ZEL_NOME("vISSRet"), &s.vISSRet},
                {ZEL_NOME("indISS"), &s.indISS, StrParaIndISS},
                {ZEL_NOME("cServico"), &s.cServico},
                {ZEL_NOME("cMun"), &s.cMun},
                {ZEL_NOME("cPais"), &s.cPais},
                {ZEL_NOME("nProcesso"), &s.nProcesso},
                {ZEL_NOME("indIncentivo"), &s.indIncentivo, StrParaIndIncentivo},
            });
        }();
        kCampos.Ler(L, s);
    }
}

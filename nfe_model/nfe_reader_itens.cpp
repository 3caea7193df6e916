// NF-e XML reader: line items (product groups and taxes).
#include "fiscal_toolkit/xml/leitor.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_reader.h"
#include "nfe_model/nfe_reader_util.h"

#include <charconv>

using namespace nfer;

namespace {
const QString DET = QStringLiteral("<det nItem=");
const QString FIM_DET = QStringLiteral("</det>");

// The PIS and COFINS groups, and their ST twins, carry the same five amounts under the tax's names.
template <class R>
void LerContribuicao(R& L, const char* aliquota, const char* valor, Currency& vBC, Currency& pAliquota,
                     Currency& qBCProd, Currency& vAliqProd, Currency& vValor)
{
    LerDecimais(L, {{"vBC", &vBC}, {aliquota, &pAliquota}, {"qBCProd", &qBCProd}, {"vAliqProd", &vAliqProd},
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
    if (idDet >= 0 && X.NomeDoId(idDet) != QLatin1String("det"))
        idDet = -1;
    const auto& el = X.Elementos();
    qsizetype A = -1, B = -1;
    if (idDet >= 0)
        for (auto [it, fimDets] = X.ElementosDoNome(idDet); A < 0 && it != fimDets; ++it)
            if (t.sliced(el[size_t(*it)].abre).startsWith(DET))
                A = el[size_t(*it)].abre;
    for (int k = 0; k < X.QuantosNomes(); ++k)
        if (X.NomeDoId(k).startsWith(QLatin1String("total"))) {
            const qsizetype abre = el[size_t(*X.ElementosDoNome(k).first)].abre;
            if (B < 0 || abre < B)
                B = abre;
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
    d.infAdProd = S(L, QStringLiteral("infAdProd"));
    LerItemProd(L, indice);
    L.SetGrupo(grupoItem);
    LerItemImposto(L, indice);
    if (L.Extrai(2, QStringLiteral("impostoDevol"))) {
        d.pDevol = D(L, QStringLiteral("pDevol"));
        if (L.Extrai(3, QStringLiteral("IPI")))
            d.vIPIDevol = D(L, QStringLiteral("vIPIDevol"));
    }
}

template <class R>
void TNFeR::LerItemProd(R& L, int indice)
{
    if (!L.Extrai(2, QStringLiteral("prod")))
        return;
    TProd& p = FNFe.Det[indice].Prod;
    const bool v4 = FNFe.infNFe.Versao() + 1e-6 >= 4.00;
    p.cProd = S(L, QStringLiteral("cProd"));
    p.cEAN = S(L, QStringLiteral("cEAN"));
    p.xProd = S(L, QStringLiteral("xProd"));
    p.NCM = S(L, QStringLiteral("NCM"));
    p.CEST = S(L, QStringLiteral("CEST"));
    if (v4) {
        p.indEscala = C(L, QStringLiteral("indEscala"), StrParaIndEscala);
        p.CNPJFab = S(L, QStringLiteral("CNPJFab"));
        p.cBenef = S(L, QStringLiteral("cBenef"));
    }
    p.EXTIPI = S(L, QStringLiteral("EXTIPI"));
    p.CFOP = E(L, QStringLiteral("CFOP"));
    p.uCom = S(L, QStringLiteral("uCom"));
    LerDecimais(L, {
        {"qCom", &p.qCom},
        {"vUnCom", &p.vUnCom},
        {"vProd", &p.vProd},
    });
    p.cEANTrib = S(L, QStringLiteral("cEANTrib"));
    p.uTrib = S(L, QStringLiteral("uTrib"));
    LerDecimais(L, {
        {"qTrib", &p.qTrib},
        {"vUnTrib", &p.vUnTrib},
        {"vFrete", &p.vFrete},
        {"vSeg", &p.vSeg},
        {"vDesc", &p.vDesc},
        {"vOutro", &p.vOutro},
    });
    p.IndTot = CD(L, QStringLiteral("indTot"), StrParaIndicadorTotal);
    p.xPed = S(L, QStringLiteral("xPed"));
    p.nItemPed = S(L, QStringLiteral("nItemPed"));
    p.nRECOPI = S(L, QStringLiteral("nRECOPI"));
    p.nFCI = S(L, QStringLiteral("nFCI"));

    p.NVE.Clear();
    for (int i = 1; L.Extrai(3, QStringLiteral("NVE"), i); ++i)
        p.NVE.Add().NVE = S(L, QStringLiteral("NVE"));

    p.DI.Clear();
    for (int i = 1; L.Extrai(3, QStringLiteral("DI"), i); ++i) {
        TDICollectionItem& di = p.DI.Add();
        di.nDi = S(L, QStringLiteral("nDI"));
        di.dDi = Dt(L, QStringLiteral("dDI"));
        di.xLocDesemb = S(L, QStringLiteral("xLocDesemb"));
        di.UFDesemb = S(L, QStringLiteral("UFDesemb"));
        di.dDesemb = Dt(L, QStringLiteral("dDesemb"));
        di.tpViaTransp = CI(L, QStringLiteral("tpViaTransp"), StrParaTipoViaTransp);
        di.vAFRMM = D(L, QStringLiteral("vAFRMM"));
        di.tpIntermedio = CI(L, QStringLiteral("tpIntermedio"), StrParaTipoIntermedio);
        di.CNPJ = L.CNPJCPF();
        di.UFTerceiro = S(L, QStringLiteral("UFTerceiro"));
        di.cExportador = S(L, QStringLiteral("cExportador"));
        for (int j = 1; L.Extrai(4, QStringLiteral("adi"), j); ++j) {
            TAdiCollectionItem& a = di.adi.Add();
            a.nAdicao = I(L, QStringLiteral("nAdicao"));
            a.nSeqAdi = I(L, QStringLiteral("nSeqAdic"));
            a.cFabricante = S(L, QStringLiteral("cFabricante"));
            a.vDescDI = D(L, QStringLiteral("vDescDI"));
            a.nDraw = S(L, QStringLiteral("nDraw"));
        }
    }

    p.detExport.Clear();
    for (int i = 1; L.Extrai(3, QStringLiteral("detExport"), i); ++i) {
        TdetExportCollectionItem& e = p.detExport.Add();
        e.nDraw = S(L, QStringLiteral("nDraw"));
        if (L.Extrai(4, QStringLiteral("exportInd"))) {
            e.nRE = S(L, QStringLiteral("nRE"));
            e.chNFe = S(L, QStringLiteral("chNFe"));
            e.qExport = D(L, QStringLiteral("qExport"));
        }
    }

    p.rastro.Clear();
    for (int i = 1; L.Extrai(3, QStringLiteral("rastro"), i); ++i) {
        TrastroCollectionItem& r = p.rastro.Add();
        r.nLote = S(L, QStringLiteral("nLote"));
        r.qLote = D(L, QStringLiteral("qLote"));
        r.dFab = Dt(L, QStringLiteral("dFab"));
        r.dVal = Dt(L, QStringLiteral("dVal"));
        r.cAgreg = S(L, QStringLiteral("cAgreg"));
    }

    if (L.Extrai(3, QStringLiteral("veicProd"))) {
        TveicProd& v = p.veicProd;
        v.tpOP = C(L, QStringLiteral("tpOp"), StrParaTipoOperacao);
        v.chassi = S(L, QStringLiteral("chassi"));
        v.cCor = S(L, QStringLiteral("cCor"));
        v.xCor = S(L, QStringLiteral("xCor"));
        v.pot = S(L, QStringLiteral("pot"));
        v.Cilin = S(L, QStringLiteral("cilin"));
        v.pesoL = S(L, QStringLiteral("pesoL"));
        v.pesoB = S(L, QStringLiteral("pesoB"));
        v.nSerie = S(L, QStringLiteral("nSerie"));
        v.tpComb = S(L, QStringLiteral("tpComb"));
        v.nMotor = S(L, QStringLiteral("nMotor"));
        v.CMT = S(L, QStringLiteral("CMT"));
        v.dist = S(L, QStringLiteral("dist"));
        v.anoMod = I(L, QStringLiteral("anoMod"));
        v.anoFab = I(L, QStringLiteral("anoFab"));
        v.tpPint = S(L, QStringLiteral("tpPint"));
        v.tpVeic = I(L, QStringLiteral("tpVeic"));
        v.espVeic = I(L, QStringLiteral("espVeic"));
        v.VIN = S(L, QStringLiteral("VIN"));
        v.condVeic = C(L, QStringLiteral("condVeic"), StrParaCondicaoVeiculo);
        v.cMod = S(L, QStringLiteral("cMod"));
        v.cCorDENATRAN = S(L, QStringLiteral("cCorDENATRAN"));
        v.lota = I(L, QStringLiteral("lota"));
        v.tpRest = I(L, QStringLiteral("tpRest"));
    }

    p.med.Clear();
    for (int i = 1; L.Extrai(3, QStringLiteral("med"), i); ++i) {
        TmedCollectionItem& m = p.med.Add();
        m.cProdANVISA = S(L, QStringLiteral("cProdANVISA"));
        m.nLote = S(L, QStringLiteral("nLote"));
        m.qLote = D(L, QStringLiteral("qLote"));
        m.dFab = Dt(L, QStringLiteral("dFab"));
        m.dVal = Dt(L, QStringLiteral("dVal"));
        m.vPMC = D(L, QStringLiteral("vPMC"));
    }

    p.arma.Clear();
    for (int i = 1; L.Extrai(3, QStringLiteral("arma"), i); ++i) {
        TarmaCollectionItem& a = p.arma.Add();
        a.tpArma = C(L, QStringLiteral("tpArma"), StrParaTipoArma);
        a.nSerie = S(L, QStringLiteral("nSerie"));
        a.nCano = S(L, QStringLiteral("nCano"));
        a.descr = S(L, QStringLiteral("descr"));
    }

    if (L.Extrai(3, QStringLiteral("comb"))) {
        TComb& c = p.comb;
        c.cProdANP = I(L, QStringLiteral("cProdANP"));
        c.pMixGN = D(L, QStringLiteral("pMixGN"));
        c.descANP = S(L, QStringLiteral("descANP"));
        LerDecimais(L, {
            {"pGLP", &c.pGLP},
            {"pGNn", &c.pGNn},
            {"pGNi", &c.pGNi},
            {"vPart", &c.vPart},
        });
        c.CODIF = E(L, QStringLiteral("CODIF"));
        c.qTemp = D(L, QStringLiteral("qTemp"));
        c.UFcons = S(L, QStringLiteral("UFCons"));
        c.ICMSCons.UFcons = c.UFcons;
        if (L.Extrai(4, QStringLiteral("CIDE"))) {
            LerDecimais(L, {
                {"qBCProd", &c.CIDE.qBCProd},
                {"vAliqProd", &c.CIDE.vAliqProd},
                {"vCIDE", &c.CIDE.vCIDE},
            });
        }
        if (L.Extrai(4, QStringLiteral("encerrante"))) {
            c.encerrante.nBico = I(L, QStringLiteral("nBico"));
            c.encerrante.nBomba = I(L, QStringLiteral("nBomba"));
            c.encerrante.nTanque = I(L, QStringLiteral("nTanque"));
            c.encerrante.vEncIni = D(L, QStringLiteral("vEncIni"));
            c.encerrante.vEncFin = D(L, QStringLiteral("vEncFin"));
        }
        if (L.Extrai(4, QStringLiteral("ICMSComb"))) {
            LerDecimais(L, {
                {"vBCICMS", &c.ICMS.vBCICMS},
                {"vICMS", &c.ICMS.vICMS},
                {"vBCICMSST", &c.ICMS.vBCICMSST},
                {"vICMSST", &c.ICMS.vICMSST},
            });
        }
        if (L.Extrai(4, QStringLiteral("ICMSInter"))) {
            c.ICMSInter.vBCICMSSTDest = D(L, QStringLiteral("vBCICMSSTDest"));
            c.ICMSInter.vICMSSTDest = D(L, QStringLiteral("vICMSSTDest"));
        }
        if (L.Extrai(4, QStringLiteral("ICMSCons"))) {
            c.ICMSCons.vBCICMSSTCons = D(L, QStringLiteral("vBCICMSSTCons"));
            c.ICMSCons.vICMSSTCons = D(L, QStringLiteral("vICMSSTCons"));
            c.ICMSCons.UFcons = S(L, QStringLiteral("UFCons"));
        }
    }
}

template <class R>
void TNFeR::LerItemImposto(R& L, int indice)
{
    TImposto& imp = FNFe.Det[indice].Imposto;
    if (!L.Extrai(2, QStringLiteral("imposto")))
        return;
    imp.vTotTrib = D(L, QStringLiteral("vTotTrib"));

    if (L.Extrai(3, QStringLiteral("ICMS"))) {
        TICMS& m = imp.ICMS;
        m.orig = C(L, QStringLiteral("orig"), StrParaOrigemMercadoria);
        m.CST = C(L, QStringLiteral("CST"), StrParaCSTIcms);
        m.CSOSN = CI(L, QStringLiteral("CSOSN"), StrParaCSOSNIcms);
        m.modBC = C(L, QStringLiteral("modBC"), StrParaDeterminacaoBaseIcms);
        m.modBCST = C(L, QStringLiteral("modBCST"), StrParaDeterminacaoBaseIcmsST);
        m.UFST = S(L, QStringLiteral("UFST"));
        m.motDesICMS = C(L, QStringLiteral("motDesICMS"), StrParaMotivoDesoneracaoICMS);
        LerDecimais(L, {
            {"pRedBC", &m.pRedBC},
            {"vBC", &m.vBC},
            {"pICMS", &m.pICMS},
            {"vICMSOp", &m.vICMSOp},
            {"pDif", &m.pDif},
            {"vICMSDif", &m.vICMSDif},
            {"vICMS", &m.vICMS},
            {"vBCFCP", &m.vBCFCP},
            {"pFCP", &m.pFCP},
            {"vFCP", &m.vFCP},
            {"pMVAST", &m.pMVAST},
            {"pRedBCST", &m.pRedBCST},
            {"vBCST", &m.vBCST},
            {"pICMSST", &m.pICMSST},
            {"vICMSST", &m.vICMSST},
            {"vBCFCPST", &m.vBCFCPST},
            {"pFCPST", &m.pFCPST},
            {"vFCPST", &m.vFCPST},
            {"pBCOp", &m.pBCOp},
            {"vBCSTRet", &m.vBCSTRet},
            {"vICMSSTRet", &m.vICMSSTRet},
            {"vICMSDeson", &m.vICMSDeson},
            {"vBCFCPSTRet", &m.vBCFCPSTRet},
            {"pFCPSTRet", &m.pFCPSTRet},
            {"vFCPSTRet", &m.vFCPSTRet},
            {"pST", &m.pST},
            {"pCredSN", &m.pCredSN},
            {"vCredICMSSN", &m.vCredICMSSN},
            {"vBCSTDest", &m.vBCSTDest},
            {"vICMSSTDest", &m.vICMSSTDest},
        });
        // A monophase fuel situation (layout of 2023): its quantity, rate per unit and tax, read
        // only for those situations.
        if (m.CST == cst02 || m.CST == cst15 || m.CST == cst53 || m.CST == cst61) {
            LerDecimais(L, {
                {"qBCMono", &m.qBCMono},
                {"adRemICMS", &m.adRemICMS},
                {"vICMSMono", &m.vICMSMono},
                {"qBCMonoReten", &m.qBCMonoReten},
                {"adRemICMSReten", &m.adRemICMSReten},
                {"vICMSMonoReten", &m.vICMSMonoReten},
                {"pRedAdRem", &m.pRedAdRem},
                {"vICMSMonoOp", &m.vICMSMonoOp},
                {"vICMSMonoDif", &m.vICMSMonoDif},
                {"qBCMonoRet", &m.qBCMonoRet},
                {"adRemICMSRet", &m.adRemICMSRet},
                {"vICMSMonoRet", &m.vICMSMonoRet},
            });
            m.motRedAdRem = I(L, QStringLiteral("motRedAdRem"));
        }
        if (m.CST == cst10 && !m.UFST.isEmpty())
            m.CST = cstPart10;
        else if (m.CST == cst90 && !m.UFST.isEmpty())
            m.CST = cstPart90;
        else if (m.CST == cst41 && (m.vBCSTRet > 0 || m.vICMSSTRet > 0 || m.vBCSTDest > 0 || m.vICMSSTDest > 0))
            m.CST = cstRep41;
    }

    if (L.Extrai(3, QStringLiteral("ICMSUFDest"))) {
        TICMSUFDest& u = imp.ICMSUFDest;
        LerDecimais(L, {
            {"vBCUFDest", &u.vBCUFDest},
            {"vBCFCPUFDest", &u.vBCFCPUFDest},
            {"pFCPUFDest", &u.pFCPUFDest},
            {"pICMSUFDest", &u.pICMSUFDest},
            {"pICMSInter", &u.pICMSInter},
            {"pICMSInterPart", &u.pICMSInterPart},
            {"vFCPUFDest", &u.vFCPUFDest},
            {"vICMSUFDest", &u.vICMSUFDest},
            {"vICMSUFRemet", &u.vICMSUFRemet},
        });
    }

    if (L.Extrai(3, QStringLiteral("IPI"))) {
        TIPI& ipi = imp.IPI;
        ipi.clEnq = S(L, QStringLiteral("clEnq"));
        ipi.CNPJProd = S(L, QStringLiteral("CNPJProd"));
        ipi.cSelo = S(L, QStringLiteral("cSelo"));
        ipi.qSelo = I(L, QStringLiteral("qSelo"));
        ipi.cEnq = S(L, QStringLiteral("cEnq"));
        ipi.CST = FNFe.Ide.tpNF == tnEntrada ? ipi53 : ipi03;
        if (L.Extrai(4, QStringLiteral("IPITrib"))) {
            ipi.CST = C(L, QStringLiteral("CST"), StrParaCstIpi);
            LerDecimais(L, {
                {"vBC", &ipi.vBC},
                {"qUnid", &ipi.qUnid},
                {"vUnid", &ipi.vUnid},
                {"pIPI", &ipi.pIPI},
                {"vIPI", &ipi.vIPI},
            });
        }
        if (L.Extrai(4, QStringLiteral("IPINT")))
            ipi.CST = C(L, QStringLiteral("CST"), StrParaCstIpi);
    }

    if (L.Extrai(3, QStringLiteral("II"))) {
        LerDecimais(L, {
            {"vBC", &imp.II.vBc},
            {"vDespAdu", &imp.II.vDespAdu},
            {"vII", &imp.II.vII},
            {"vIOF", &imp.II.vIOF},
        });
    }

    if (L.Extrai(3, QStringLiteral("PIS"))) {
        TPIS& p = imp.PIS;
        p.CST = C(L, QStringLiteral("CST"), StrParaCstPis);
        LerContribuicao(L, "pPIS", "vPIS", p.vBC, p.pPIS, p.qBCProd, p.vAliqProd, p.vPIS);
    }
    if (L.Extrai(3, QStringLiteral("PISST"))) {
        TPISST& p = imp.PISST;
        LerContribuicao(L, "pPIS", "vPIS", p.vBc, p.pPis, p.qBCProd, p.vAliqProd, p.vPIS);
    }
    if (L.Extrai(3, QStringLiteral("COFINS"))) {
        TCOFINS& c = imp.COFINS;
        c.CST = C(L, QStringLiteral("CST"), StrParaCstCofins);
        LerContribuicao(L, "pCOFINS", "vCOFINS", c.vBC, c.pCOFINS, c.qBCProd, c.vAliqProd, c.vCOFINS);
    }
    if (L.Extrai(3, QStringLiteral("COFINSST"))) {
        TCOFINSST& c = imp.COFINSST;
        LerContribuicao(L, "pCOFINS", "vCOFINS", c.vBC, c.pCOFINS, c.qBCProd, c.vAliqProd, c.vCOFINS);
    }
    if (L.Extrai(3, QStringLiteral("ISSQN"))) {
        TISSQN& s = imp.ISSQN;
        LerDecimais(L, {
            {"vBC", &s.vBC},
            {"vAliq", &s.vAliq},
            {"vISSQN", &s.vISSQN},
        });
        s.cMunFG = I(L, QStringLiteral("cMunFG"));
        s.cListServ = S(L, QStringLiteral("cListServ"));
        s.cSitTrib = C(L, QStringLiteral("cSitTrib"), StrParaISSQNcSitTrib);
        LerDecimais(L, {
            {"vDeducao", &s.vDeducao},
            {"vOutro", &s.vOutro},
            {"vDescIncond", &s.vDescIncond},
            {"vDescCond", &s.vDescCond},
            {"vISSRet", &s.vISSRet},
        });
        s.indISS = C(L, QStringLiteral("indISS"), StrParaIndISS);
        s.cServico = S(L, QStringLiteral("cServico"));
        s.cMun = I(L, QStringLiteral("cMun"));
        s.cPais = I(L, QStringLiteral("cPais"));
        s.nProcesso = S(L, QStringLiteral("nProcesso"));
        s.indIncentivo = C(L, QStringLiteral("indIncentivo"), StrParaIndIncentivo);
    }
}

#include "fiscal_toolkit/security/leiaute_assinado.h"

#include <QString>

#include <list>
#include <map>
#include <string>
#include <string_view>

namespace vorq::leiaute {

namespace {

// One line per group, as the note's writer writes it (a child twice: either place holds it): "pai/nome" where the same name holds other
// things under another parent. "~" first: tax fields, in any order. After a child: "*" it may
// repeat; "@2" up to layout 2.00, "@3" from 3.10 on, "@4" from 4.00 on, "@-3" before 4.00.
struct Linha {
    const char* grupo;
    const char* filhos;
};

// The fields of every ICMS situation group (ICMS00 ... ICMSSN900).
#define ZEL_CAMPOS_ICMS                                                                                              \
    "~ orig CST CSOSN modBC pRedBC vBC pICMS vICMS vBCFCP pFCP vFCP modBCST pMVAST pRedBCST vBCST pICMSST vICMSST "  \
    "vBCFCPST pFCPST vFCPST vICMSDeson motDesICMS vICMSOp pDif vICMSDif vBCSTRet pST vICMSSubstituto vICMSSTRet "      \
    "vBCFCPSTRet pFCPSTRet vFCPSTRet pRedBCEfet vBCEfet pICMSEfet vICMSEfet pBCOp UFST vBCSTDest vICMSSTDest pCredSN " \
    "vCredICMSSN"
#define ZEL_ENDERECO "xLgr nro xCpl xBairro cMun xMun UF CEP cPais xPais fone"
#define ZEL_LOCAL "CNPJ CPF xNome xLgr nro xCpl xBairro cMun xMun UF CEP cPais xPais fone email IE"
#define ZEL_PIS(t) "~ CST vBC p" t " qBCProd vAliqProd v" t
#define ZEL_PIS_ST(t) "~ vBC p" t " qBCProd vAliqProd v" t " indSoma" t "ST"

const Linha kLinhas[] = {
    {"infNFe", "ide emit avulsa dest retirada entrega autXML* det* total transp cobr pag* infIntermed@4 infAdic "
               "exporta compra cana infRespTec"},
    {"ide", "cUF cNF natOp indPag@-3 mod serie nNF dEmi@2 dhEmi@3 dSaiEnt@2 dhSaiEnt@3 hSaiEnt@2 tpNF idDest@3 "
            "cMunFG NFref* tpImp tpEmis cDV tpAmb finNFe indFinal@3 indPres@3 indIntermed@4 procEmi verProc dhCont "
            "xJust NFref*@3"},
    {"NFref", "refNFe refNF refNFP refCTe refECF"},
    {"refNF", "cUF AAMM CNPJ mod serie nNF"},
    {"refNFP", "cUF AAMM CNPJ CPF IE mod serie nNF"},
    {"refECF", "mod nECF nCOO"},
    {"emit", "CNPJ CPF xNome xFant enderEmit IE IEST IM CNAE CRT"},
    {"enderEmit", ZEL_ENDERECO},
    {"avulsa", "CNPJ xOrgao matr xAgente fone UF nDAR dEmi vDAR repEmi dPag"},
    {"dest", "CNPJ CPF idEstrangeiro@3 xNome enderDest indIEDest@3 IE ISUF IM email"},
    {"enderDest", ZEL_ENDERECO},
    {"retirada", ZEL_LOCAL},
    {"entrega", ZEL_LOCAL},
    {"autXML", "CNPJ CPF"},
    {"det", "prod imposto impostoDevol infAdProd"},
    {"prod", "cProd cEAN xProd NCM NVE* CEST indEscala CNPJFab cBenef EXTIPI CFOP uCom qCom vUnCom vProd cEANTrib "
             "uTrib qTrib vUnTrib vFrete vSeg vDesc vOutro indTot DI* detExport* xPed nItemPed nFCI rastro* veicProd "
             "med* arma* comb nRECOPI"},
    {"DI", "nDI dDI xLocDesemb UFDesemb dDesemb tpViaTransp vAFRMM tpIntermedio CNPJ UFTerceiro cExportador adi*"},
    {"adi", "nAdicao nSeqAdic cFabricante vDescDI nDraw"},
    {"detExport", "nDraw exportInd"},
    {"exportInd", "nRE chNFe qExport"},
    {"rastro", "nLote qLote dFab dVal cAgreg"},
    {"veicProd", "~ tpOp chassi cCor xCor pot cilin CM3 pesoL pesoB nSerie tpComb nMotor CMT CMKG dist anoMod anoFab "
                 "tpPint tpVeic espVeic VIN condVeic cMod cCorDENATRAN lota tpRest"},
    {"med", "~ cProdANVISA xMotivoIsencao nLote qLote dFab dVal vPMC"},
    {"arma", "tpArma nSerie nCano descr"},
    {"comb", "cProdANP descANP@4 pMixGN pGLP@4 pGNn@4 pGNi@4 vPart@4 CODIF qTemp CIDE UFCons encerrante ICMSComb "
             "ICMSInter ICMSCons"},
    {"CIDE", "qBCProd vAliqProd vCIDE"},
    {"encerrante", "nBico nBomba nTanque vEncIni vEncFin"},
    {"ICMSComb", "vBCICMS vICMS vBCICMSST vICMSST"},
    {"ICMSInter", "vBCICMSSTDest vICMSSTDest"},
    {"ICMSCons", "vBCICMSSTCons vICMSSTCons UFCons"},
    {"imposto", "vTotTrib ICMS IPI II ISSQN PIS PISST COFINS COFINSST ICMSUFDest"},
    {"ICMS", "~ ICMS00 ICMS10 ICMS20 ICMS30 ICMS40 ICMS51 ICMS60 ICMS70 ICMS80 ICMS81 ICMS90 ICMSPart ICMSST "
             "ICMSSN101 ICMSSN102 ICMSSN201 ICMSSN202 ICMSSN500 ICMSSN900"},
    {"ICMS00", ZEL_CAMPOS_ICMS},
    {"ICMS10", ZEL_CAMPOS_ICMS},
    {"ICMS20", ZEL_CAMPOS_ICMS},
    {"ICMS30", ZEL_CAMPOS_ICMS},
    {"ICMS40", ZEL_CAMPOS_ICMS},
    {"ICMS51", ZEL_CAMPOS_ICMS},
    {"ICMS60", ZEL_CAMPOS_ICMS},
    {"ICMS70", ZEL_CAMPOS_ICMS},
    {"ICMS80", ZEL_CAMPOS_ICMS},
    {"ICMS81", ZEL_CAMPOS_ICMS},
    {"ICMS90", ZEL_CAMPOS_ICMS},
    {"ICMSPart", ZEL_CAMPOS_ICMS},
    {"ICMSST", ZEL_CAMPOS_ICMS},
    {"ICMSSN101", ZEL_CAMPOS_ICMS},
    {"ICMSSN102", ZEL_CAMPOS_ICMS},
    {"ICMSSN201", ZEL_CAMPOS_ICMS},
    {"ICMSSN202", ZEL_CAMPOS_ICMS},
    {"ICMSSN500", ZEL_CAMPOS_ICMS},
    {"ICMSSN900", ZEL_CAMPOS_ICMS},
    {"IPI", "clEnq CNPJProd cSelo qSelo cEnq IPITrib IPINT"},
    {"IPITrib", "~ CST vBC pIPI qUnid vUnid vIPI"},
    {"IPINT", "CST"},
    {"II", "vBC vDespAdu vII vIOF"},
    {"ISSQN", "~ vBC vAliq vISSQN cMunFG cListServ cSitTrib vDeducao vOutro vDescIncond vDescCond vISSRet indISS "
              "cServico cMun cPais nProcesso indIncentivo"},
    {"PIS", "PISAliq PISQtde PISNT PISOutr"},
    {"PISAliq", ZEL_PIS("PIS")},
    {"PISQtde", ZEL_PIS("PIS")},
    {"PISNT", ZEL_PIS("PIS")},
    {"PISOutr", ZEL_PIS("PIS")},
    {"PISST", ZEL_PIS_ST("PIS")},
    {"COFINS", "COFINSAliq COFINSQtde COFINSNT COFINSOutr"},
    {"COFINSAliq", ZEL_PIS("COFINS")},
    {"COFINSQtde", ZEL_PIS("COFINS")},
    {"COFINSNT", ZEL_PIS("COFINS")},
    {"COFINSOutr", ZEL_PIS("COFINS")},
    {"COFINSST", ZEL_PIS_ST("COFINS")},
    {"ICMSUFDest", "~ vBCUFDest vBCFCPUFDest pFCPUFDest pICMSUFDest pICMSInter pICMSInterPart vFCPUFDest vICMSUFDest "
                   "vICMSUFRemet"},
    {"impostoDevol", "pDevol IPI"},
    {"impostoDevol/IPI", "vIPIDevol"},
    {"total", "ICMSTot ISSQNtot retTrib"},
    {"ICMSTot", "vBC vICMS vICMSDeson vFCPUFDest vICMSUFDest vICMSUFRemet vFCP vBCST vST vFCPST vFCPSTRet vProd vFrete "
                "vSeg vDesc vII vIPI vIPIDevol vPIS vCOFINS vOutro vNF vTotTrib"},
    {"ISSQNtot", "vServ vBC vISS vPIS vCOFINS dCompet vDeducao vOutro vDescIncond vDescCond vISSRet cRegTrib"},
    {"retTrib", "vRetPIS vRetCOFINS vRetCSLL vBCIRRF vIRRF vBCRetPrev vRetPrev"},
    {"transp", "modFrete transporta retTransp veicTransp reboque* vagao balsa vol*"},
    {"transporta", "CNPJ CPF xNome IE xEnder xMun UF"},
    {"retTransp", "vServ vBCRet pICMSRet vICMSRet CFOP cMunFG"},
    {"veicTransp", "placa UF RNTC"},
    {"reboque", "placa UF RNTC"},
    {"vol", "qVol esp marca nVol pesoL pesoB lacres*"},
    {"lacres", "nLacre"},
    {"cobr", "fat dup*"},
    {"fat", "nFat vOrig vDesc vLiq"},
    {"dup", "nDup dVenc vDup"},
    // 3.10 repeats pag, each a payment; 4.00 writes one pag of detPag groups and the change.
    {"pag", "detPag*@4 tPag@-3 vPag@-3 card@-3 vTroco@4"},
    {"detPag", "indPag tPag xPag vPag card"},
    {"card", "tpIntegra CNPJ tBand cAut"},
    {"infIntermed", "CNPJ idCadIntTran"},
    {"infAdic", "infAdFisco infCpl obsCont* obsFisco* procRef*"},
    {"obsCont", "xTexto"},
    {"obsFisco", "xTexto"},
    {"procRef", "nProc indProc tpAto"},
    {"exporta", "UFEmbarq@2 xLocEmbarq@2 UFSaidaPais@3 xLocExporta@3 xLocDespacho@3"},
    {"compra", "xNEmp xPed xCont"},
    {"cana", "safra ref forDia* qTotMes qTotAnt qTotGer deduc* vFor vTotDed vLiqFor"},
    {"forDia", "qtde"},
    {"deduc", "xDed vDed"},
    {"infRespTec", "CNPJ xContato email fone idCSRT hashCSRT"},
    // An event: the author's CNPJ or CPF comes before the details, which may name other parties.
    {"infEvento", "cOrgao tpAmb CNPJ CPF chNFe dhEvento tpEvento nSeqEvento verEvento detEvento"},
    {"detEvento", "descEvento cOrgaoAutor tpAutor verAplic dhEmi tpNF IE dest vNF vICMS vST idPedidoCancelado nProt "
                  "itemPedido* xCorrecao xCondUso xJust"},
    {"itemPedido", "qtdeItem"},
    {"detEvento/dest", "UF CNPJ CPF idEstrangeiro IE"},
};

#undef ZEL_CAMPOS_ICMS
#undef ZEL_ENDERECO
#undef ZEL_LOCAL
#undef ZEL_PIS
#undef ZEL_PIS_ST

Versoes VersoesDe(QByteArrayView marca)
{
    if (marca == "2")
        return Versoes::Ate2;
    if (marca == "3")
        return Versoes::Desde3;
    if (marca == "4")
        return Versoes::Desde4;
    if (marca == "-3")
        return Versoes::Ate3;
    return Versoes::Todas;
}

// The groups by name; under a name, the entry for one parent ("pai/nome") or for any (pai empty).
struct Entrada {
    std::string pai;
    Grupo grupo;
};
using Leiaute = std::map<std::string, std::list<Entrada>, std::less<>>;

const Grupo* Procurar(const Leiaute& l, std::string_view pai, std::string_view nome)
{
    const auto i = l.find(nome);
    if (i == l.end())
        return nullptr;
    const Grupo* geral = nullptr;
    for (const Entrada& e : i->second) {
        if (e.pai == pai)
            return &e.grupo;
        if (e.pai.empty())
            geral = &e.grupo;
    }
    return geral;
}

Leiaute MontarLeiaute()
{
    Leiaute r;
    for (const Linha& l : kLinhas) {
        const std::string_view chave(l.grupo);
        const size_t barra = chave.rfind('/');
        Entrada e;
        e.pai = barra == std::string_view::npos ? std::string() : std::string(chave.substr(0, barra));
        Grupo& g = e.grupo;
        const std::string_view nome = barra == std::string_view::npos ? chave : chave.substr(barra + 1);
        g.nome = QByteArray(nome.data(), qsizetype(nome.size()));
        QByteArray filhos(l.filhos);
        if (filhos.startsWith("~ ")) {
            g.ordenado = false;
            filhos = filhos.mid(2);
        }
        for (QByteArray f : filhos.split(' ')) {
            Filho filho;
            if (const qsizetype arroba = f.indexOf('@'); arroba >= 0) {
                filho.versoes = VersoesDe(QByteArrayView(f).sliced(arroba + 1));
                f.truncate(arroba);
            }
            if (f.endsWith('*')) {
                filho.varios = true;
                f.chop(1);
            }
            filho.nome = f;
            g.filhos.push_back(filho);
        }
        r[std::string(nome)].push_back(std::move(e));
    }
    // Each child's group, once: the walk looks nothing up.
    for (auto& [nome, entradas] : r)
        for (Entrada& e : entradas)
            for (Filho& f : e.grupo.filhos)
                f.grupo = Procurar(r, nome, std::string_view(f.nome.constData(), size_t(f.nome.size())));
    return r;
}

const Leiaute& TabelaLeiaute()
{
    static const Leiaute leiaute = MontarLeiaute();
    return leiaute;
}

struct Atributo {
    const char* elemento;
    const char* atributo;
    const char* padrao;
};

// The attributes inside the signed element. An Id names the document: the key it carries is the
// one the protocol and the duplicate check bind to.
const Atributo kAtributos[] = {
    {"infNFe", "Id", "^NFe[0-9]{44}$"},
    {"infNFe", "versao", "^[0-9]\\.[0-9]{2}$"},
    {"det", "nItem", "^[1-9][0-9]{0,2}$"},
    {"obsCont", "xCampo", "^.{1,20}$"},
    {"obsFisco", "xCampo", "^.{1,20}$"},
    {"forDia", "dia", "^[0-9]{1,2}$"},
    {"infEvento", "Id", "^ID[0-9]{52}$"},
    {"detEvento", "versao", "^[0-9]\\.[0-9]{2}$"},
    {"itemPedido", "numItem", "^[1-9][0-9]{0,2}$"},
};

} // namespace

bool DaVersao(Versoes v, double versao)
{
    switch (v) {
    case Versoes::Ate2: return versao < 3.00 - 1e-6;
    case Versoes::Desde3: return versao >= 3.00 - 1e-6;
    case Versoes::Desde4: return versao >= 4.00 - 1e-6;
    case Versoes::Ate3: return versao < 4.00 - 1e-6;
    case Versoes::Todas: break;
    }
    return true;
}

QString NomeDasVersoes(Versoes v)
{
    switch (v) {
    case Versoes::Ate2: return QStringLiteral("até a 2.00");
    case Versoes::Desde3: return QStringLiteral("a partir da 3.10");
    case Versoes::Desde4: return QStringLiteral("a partir da 4.00");
    case Versoes::Ate3: return QStringLiteral("antes da 4.00");
    case Versoes::Todas: break;
    }
    return QString();
}

const Grupo* GrupoDoLeiaute(QByteArrayView pai, QByteArrayView nome)
{
    return Procurar(TabelaLeiaute(), std::string_view(pai.data(), size_t(pai.size())),
                    std::string_view(nome.data(), size_t(nome.size())));
}

const QRegularExpression* PadraoDoAtributo(QByteArrayView elemento, QByteArrayView atributo)
{
    static const std::vector<QRegularExpression> padroes = [] {
        std::vector<QRegularExpression> r;
        for (const Atributo& a : kAtributos)
            r.emplace_back(QString::fromLatin1(a.padrao));
        return r;
    }();
    for (size_t i = 0; i < std::size(kAtributos); ++i)
        if (elemento == kAtributos[i].elemento && atributo == kAtributos[i].atributo)
            return &padroes[i];
    return nullptr;
}

} // namespace vorq::leiaute

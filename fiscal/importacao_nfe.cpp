#include "fiscal/importacao_nfe.h"

#include "app/util_datas.h"
#include "app/util_sequencias.h"
#include "fiscal/consulta_importacao.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "registrations/parties/participante.h"
#include "fiscal/escrita_nf.h"
#include "fiscal/item_padrao.h"
#include "fiscal/tamanhos_textos_nota.h"
#include "fiscal/totais_documento.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "nfe_model/nota_da_empresa.h"
#include "platform/dialogs/dialogs.h"

#include <QHash>
#include <QMap>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlRecord>

#include <optional>

using zel::db::Connection;
using zel::db::DataSet;
using zel::db::DbError;
using zel::db::Query;
using zel::ui::Dialogs;

namespace zel::fiscal {

namespace {

Connection& conexao()
{
    return Connection::shared();
}

const QVariant& nulo()
{
    static const QVariant v(QMetaType::fromType<QString>());
    return v;
}

QVariant seMaior(double v)
{
    return v > 0 ? QVariant(v) : nulo();
}

QVariant seTexto(const QString& s)
{
    return s.isEmpty() ? nulo() : QVariant(s);
}

// The date written in the note (never moved to another zone).
QVariant data(const QDateTime& d)
{
    return d.isValid() ? QVariant(d.date()) : nulo();
}

// The date and time written in the note, as they read there.
QVariant dataHoraEscrita(const QDateTime& d)
{
    return d.isValid() ? QVariant(QDateTime(d.date(), d.time())) : nulo();
}

// A CNPJ or CPF without its marks (a CNPJ's capital letters kept).
QString digitos(const QString& s)
{
    // "-1" is what callers pass for "no such document".
    if (s.trimmed() == QLatin1String("-1"))
        return {};
    return vorq::FiltrarCNPJ(s);
}

// A stored CNPJ/CPF column without its marks, in SQL (the parties keep them punctuated).
QString digitosSql(const char* coluna) { return participantes::SqlDocumentoSemMarcas(QLatin1String(coluna)); }

int inteiro(const QString& texto, const char* campo)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is not a valid integer value (%2)").arg(texto, QLatin1String(campo)));
    return v;
}

// "AAMM" of a referenced document: day 1 of the month, in this century (the document carries two
// digits of the year; 2305 is May 2023).
QVariant dataAAMM(const QString& aamm)
{
    if (aamm.trimmed().isEmpty())
        return nulo();
    const QDateTime d = TUtil::GetAAMMToDate(aamm.trimmed());
    if (!d.isValid())
        throw DbError(QStringLiteral("'%1' is not a valid AAMM").arg(aamm));
    return QDate(2000 + d.date().year() % 100, d.date().month(), 1);
}

int indicadorProcesso(TdcIndicadorProcesso v)
{
    switch (v) {
    case ipSEFAZ: return 0;
    case ipJusticaFederal: return 1;
    case ipJusticaEstadual: return 2;
    case ipSecexRFB: return 3;
    case ipOutros: return 9;
    }
    return 9;
}

void inserir(const char* tabela, const QVariantMap& valores, Connection& c)
{
    QStringList colunas, marcas;
    QVariantList params;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        colunas << it.key();
        marcas << QStringLiteral("?");
        params << it.value();
    }
    // Table and column names come from this file's code only.
    Query::executePrepared(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(QLatin1String(tabela), colunas.join(QStringLiteral(", ")),
                                    marcas.join(QStringLiteral(", "))),
                           params, c);
}

void auditoria(QVariantMap& v, const char* prefixo)
{
    const QDateTime agora = QDateTime::currentDateTime();
    const QString p = QLatin1String(prefixo);
    v.insert(p + QStringLiteral("_CRIADO_POR"), QStringLiteral(""));
    v.insert(p + QStringLiteral("_ALTERADO_POR"), QStringLiteral(""));
    v.insert(p + QStringLiteral("_CRIADO_EM"), agora);
    v.insert(p + QStringLiteral("_ALTERADO_EM"), agora);
}

int sequencia(const char* nome)
{
    return TUtil::GetSequence(QLatin1String(nome), false, conexao());
}

// 4.00 left ide without the payment indicator and put it, optional, in each detPag: the note is on
// term when a payment says so or a duplicate falls due after the issue; a note whose payments all
// say "no payment" is neither at sight nor on term. Earlier layouts keep it in ide.
TdcIndicadorPagamento indicadorPagamento(const TNFe& NFe)
{
    if (NFe.infNFe.Versao() < 4.00 - 1e-6)
        return NFe.Ide.indPag;
    const TpagCollection& pag = NFe.pag;
    bool semPagamento = pag.Count() > 0;
    for (int i = 0; i < pag.Count(); ++i) {
        if (pag[i].indPag == ipPrazo)
            return ipPrazo;
        semPagamento = semPagamento && pag[i].tPag == fpSemPagamento;
    }
    const TDupCollection& dup = NFe.Cobr.Dup;
    for (int i = 0; i < dup.Count(); ++i)
        if (dup[i].dVenc.isValid() && dup[i].dVenc.date() > NFe.Ide.dEmi.date())
            return ipPrazo;
    return semPagamento ? ipOutras : ipVista;
}

// The products chosen in the relation list for the document's items.
QList<int> ProdutosDaLista(const TNFe& NFe, DataSet& lista)
{
    QList<int> ids;
    if (lista.active())
        for (int i = 0; i < NFe.Det.Count(); ++i)
            if (lista.locate(QStringLiteral("Item"), i + 1) && lista.value(QStringLiteral("CodigoProduto")).toInt() > 0)
                ids << lista.value(QStringLiteral("CodigoProduto")).toInt();
    return ids;
}

// The ties "Gravar" leaves to the import's unit while ImportarNFe asks for its last document's
// relation (see GravarRelacionamento): each party's ties, in the order they were saved.
QList<QPair<int, QList<QPair<QString, int>>>>* lacosAdiados = nullptr;

} // namespace

// ------------------------------------------------------------------------------ header

QString ChaveDocumento(const TNFe& NFe)
{
    return NFe.infNFe.ID.size() == 47 ? NFe.infNFe.ID.mid(3, 44) : QString();
}

int InserirNF(const TNFe& NFe, int CodigoCFOP, int CodigoParticipante, int CodigoTransportadora,
              TTipoEmissaoNF TipoEmissaoNF, const CFOPsDoDocumento* CFOPs)
{
    Connection& c = conexao();
    const int id = sequencia("GEN_NOTA_FISCAL_ID");
    const TIde& ide = NFe.Ide;
    const TretTrib& ret = NFe.Total.retTrib;
    const TTransp& tr = NFe.Transp;
    QVariantMap v;   // every column not set here is stored null: nothing carries over
    v[QStringLiteral("NFE_ID")] = id;
    v[QStringLiteral("NFE_CFOP")] = CodigoCFOP;
    v[QStringLiteral("NFE_INDPAG")] = TUtil::GetToIndPag(indicadorPagamento(NFe));
    v[QStringLiteral("NFE_MOD")] = QString::number(ide.modelo);
    v[QStringLiteral("NFE_SERIE")] = QString::number(ide.serie);
    v[QStringLiteral("NFE_NNF")] = TDMManutencaoFiscal::FormatarNumeroNotaFiscal(ide.nNF);
    v[QStringLiteral("NFE_DEMI")] = data(ide.dEmi);
    v[QStringLiteral("NFE_DATA_REGISTRO")] = data(ide.dEmi);
    v[QStringLiteral("NFE_HEMI")] = dataHoraEscrita(ide.dEmi);
    v[QStringLiteral("NFE_DSAIENT")] = data(ide.dSaiEnt);
    // From layout 3.00 the exit's time comes with its date (dhSaiEnt), kept as written like the
    // issue's; before it, a date alone says no time.
    if (ide.hSaiEnt.isValid())
        v[QStringLiteral("NFE_HSAIENT")] = ide.hSaiEnt.time();
    else if (ide.dSaiEnt.isValid() && NFe.infNFe.Versao() >= 3.00 - 1e-6)
        v[QStringLiteral("NFE_HSAIENT")] = ide.dSaiEnt.time();
    else
        v[QStringLiteral("NFE_HSAIENT")] = nulo();
    v[QStringLiteral("NFE_TPNF")] = TUtil::GetToTpNF(TipoEmissaoNF);
    v[QStringLiteral("NFE_TPEMIS")] = TUtil::GetToTipoEmissao(ide.tpEmis);
    const QString chave = ChaveDocumento(NFe);
    v[QStringLiteral("NFE_CHAVE")] = chave.isEmpty() ? nulo() : QVariant(chave);
    v[QStringLiteral("NFE_FINNFE")] = TUtil::GetToFinNFe(ide.finNFe);
    v[QStringLiteral("NFE_INFADFISCO")] = NFe.InfAdic.infAdFisco;
    v[QStringLiteral("NFE_NFCPL")] = NFe.InfAdic.infCpl;
    if (ide.tpEmis != teNormal) {
        v[QStringLiteral("NFE_DHCONT")] = data(ide.dhCont);
        v[QStringLiteral("NFE_HCONT")] = ide.dhCont.isValid() ? QVariant(ide.dhCont.time()) : nulo();
        v[QStringLiteral("NFE_XJUST")] = ide.xJust;
    }
    // From layout 3.10 the exit's state and place are UFSaidaPais and xLocExporta (UFEmbarq and
    // xLocEmbarq before): the columns keep whichever the note writes.
    const TExporta& exporta = NFe.exporta;
    const bool saidaDoPais = !exporta.UFSaidaPais.isEmpty() || !exporta.xLocExporta.isEmpty();
    const QString& ufEmbarque = saidaDoPais ? exporta.UFSaidaPais : exporta.UFembarq;
    const QString& localEmbarque = saidaDoPais ? exporta.xLocExporta : exporta.xLocEmbarq;
    if (!ufEmbarque.isEmpty() || !localEmbarque.isEmpty()) {
        v[QStringLiteral("NFE_EXPORTA_UFEMBARQ")] = ufEmbarque;
        v[QStringLiteral("NFE_EXPORTA_XLOCEMBARQ")] = localEmbarque;
    }
    v[QStringLiteral("NFE_ENT_ENDERECO")] = NFe.Entrega.CNPJCPF.isEmpty() ? QStringLiteral("N") : QStringLiteral("S");
    v[QStringLiteral("NFE_RET_ENDERECO")] = NFe.Retirada.CNPJCPF.isEmpty() ? QStringLiteral("N") : QStringLiteral("S");
    v[QStringLiteral("NFE_IDDEST")] = TUtil::GetToDestinoOperacao(ide.idDest);
    v[QStringLiteral("NFE_INDFINAL")] = TUtil::GetToConsumidorFinal(ide.indFinal);
    v[QStringLiteral("NFE_INDPRES")] = TUtil::GetToPresencaComprador(ide.indPres);
    v[QStringLiteral("NFE_PRT_ID")] = CodigoParticipante;
    v[QStringLiteral("NFE_COMPRA_XNEMP")] = NFe.compra.xNEmp;
    v[QStringLiteral("NFE_COMPRA_XPED")] = NFe.compra.xPed;
    v[QStringLiteral("NFE_COMPRA_XCONT")] = NFe.compra.xCont;
    v[QStringLiteral("NFE_TIPO_CADASTRO")] = QStringLiteral("I");
    if (NFe.pag.vTroco > 0)
        v[QStringLiteral("NFE_TROCO")] = NFe.pag.vTroco;
    v.insert(TotaisEscritos(NFe));   // booked at the totals written in it
    const double retencao =
        ret.vRetPIS + ret.vRetCOFINS + ret.vRetCSLL + ret.vBCIRRF + ret.vIRRF + ret.vBCRetPrev + ret.vRetPrev;
    v[QStringLiteral("NFE_POSSUI_RETENCAO")] = retencao > 0 ? QStringLiteral("S") : QStringLiteral("N");
    v[QStringLiteral("NFE_VRETPIS")] = ret.vRetPIS;
    v[QStringLiteral("NFE_VRETCOFINS")] = ret.vRetCOFINS;
    v[QStringLiteral("NFE_VRETCSLL")] = ret.vRetCSLL;
    v[QStringLiteral("NFE_VBCIRRF")] = ret.vBCIRRF;
    v[QStringLiteral("NFE_VIRRF")] = ret.vIRRF;
    v[QStringLiteral("NFE_VBCRETPREV")] = ret.vBCRetPrev;
    v[QStringLiteral("NFE_VRETPREV")] = ret.vRetPrev;
    if (NFe.Total.ISSQNtot.dCompet.isValid())
        v[QStringLiteral("NFE_DCOMPET")] = NFe.Total.ISSQNtot.dCompet.date();
    const int regime = TUtil::GetToRegTribISSQN(NFe.Total.ISSQNtot.cRegTrib);
    if (regime > 0)
        v[QStringLiteral("NFE_CREGTRIB")] = regime;
    v[QStringLiteral("NFE_TRANSP_MODFRETE")] = TUtil::GetToModalidadeFrete(tr.modFrete);
    if (!tr.Transporta.CNPJCPF.isEmpty() && CodigoTransportadora > 0)
        v[QStringLiteral("NFE_TRANSP_PRT_ID")] = CodigoTransportadora;
    v[QStringLiteral("NFE_RETTRANSP_VSERV_POSSUI")] = tr.retTransp.vServ > 0 ? QStringLiteral("S") : QStringLiteral("N");
    if (tr.retTransp.vServ > 0) {
        v[QStringLiteral("NFE_RETTRANSP_VSERV")] = tr.retTransp.vServ;
        v[QStringLiteral("NFE_RETTRANSP_VBCRET")] = tr.retTransp.vBCRet;
        v[QStringLiteral("NFE_RETTRANSP_PICMSRET")] = tr.retTransp.pICMSRet;
        v[QStringLiteral("NFE_RETTRANSP_VICMSRET")] = tr.retTransp.vICMSRet;
        v[QStringLiteral("NFE_RETTRANSP_CFOP")] = inteiro(tr.retTransp.CFOP, "retTransp.CFOP");
        v[QStringLiteral("NFE_RETTRANSP_CMUNFG")] = tr.retTransp.cMunFG;
    }
    v[QStringLiteral("NFE_VEICTRANSP_PLACA")] = tr.veicTransp.placa;
    v[QStringLiteral("NFE_VEICTRANSP_UF")] = tr.veicTransp.UF;
    v[QStringLiteral("NFE_VEICTRANSP_RNTC")] = tr.veicTransp.RNTC;
    if (!tr.vagao.isEmpty())
        v[QStringLiteral("NFE_REBOQUE_VAGAO")] = tr.vagao;
    if (!tr.balsa.isEmpty())
        v[QStringLiteral("NFE_REBOQUE_BALSA")] = tr.balsa;
    v[QStringLiteral("NFE_REBOQUE_POSSUI")] = tr.Reboque.Count() > 0 ? QStringLiteral("S") : QStringLiteral("N");
    if (tr.Reboque.Count() > 0) {
        v[QStringLiteral("NFE_REBOQUE_PLACA")] = tr.Reboque[0].placa;
        v[QStringLiteral("NFE_REBOQUE_UF")] = tr.Reboque[0].UF;
        v[QStringLiteral("NFE_REBOQUE_RNTC")] = tr.Reboque[0].RNTC;
    }
    v[QStringLiteral("NFE_VOL_POSSUI")] = tr.Vol.Count() > 0 ? QStringLiteral("S") : QStringLiteral("N");
    if (tr.Vol.Count() > 0) {
        const TVolCollectionItem& vol = tr.Vol[0];
        v[QStringLiteral("NFE_VOL_QVOL")] = vol.qVol;
        v[QStringLiteral("NFE_VOL_ESP")] = vol.esp;
        v[QStringLiteral("NFE_VOL_MARCA")] = vol.marca;
        v[QStringLiteral("NFE_VOL_NVOL")] = vol.nVol;
        v[QStringLiteral("NFE_VOL_PESOL")] = vol.pesoL;
        v[QStringLiteral("NFE_VOL_PESOB")] = vol.pesoB;
    }
    v[QStringLiteral("NFE_STATUS")] = QStringLiteral("A");
    auditoria(v, "NFE");
    DMManutencaoFiscal().sqlNotaFiscalInserir(v, c);

    // Only the first volume's seals: the header keeps one volume.
    if (tr.Vol.Count() > 0)
        for (int i = 0; i < tr.Vol[0].Lacres.Count(); ++i)
            InserirNFLacre(id, tr.Vol[0].Lacres[i].nLacre, false);
    InserirNFItens(NFe, id, TipoEmissaoNF, CFOPs);
    InserirProcesso(NFe.InfAdic, id);
    InserirReferenciaNF(NFe, id);
    return id;
}

void InserirNFLacre(int CodigoNF, const QString& Lacre, bool Transacao)
{
    EscreverNF(Transacao, QStringLiteral("Não foi possível criar um Lacre. Motivo: "), [&] {
        QVariantMap v{{QStringLiteral("NFL_ID"), sequencia("gen_nota_fiscal_lacre_id")},
                      {QStringLiteral("NFL_NLACRE"), Lacre},
                      {QStringLiteral("NFL_NFE_ID"), CodigoNF},
                      {QStringLiteral("NFL_CRIADO_POR"), QStringLiteral("")},
                      {QStringLiteral("NFL_CRIADO_EM"), QDateTime::currentDateTime()}};
        inserir("NOTA_FISCAL_LACRE", v, conexao());
    });
}

void InserirProcesso(const TInfAdic& InfAdic, int CodigoNF)
{
    for (int i = 0; i < InfAdic.procRef.Count(); ++i) {
        const TprocRefCollectionItem& p = InfAdic.procRef[i];
        // Processes share the referenced documents' counter, as in the editor.
        QVariantMap v{{QStringLiteral("NFP_ID"), sequencia(TDMManutencaoFiscal::kSequenciaReferenciada)},
                      {QStringLiteral("NFP_NPROC"), p.nProc},
                      {QStringLiteral("NFP_INDPROC"), indicadorProcesso(p.indProc)},
                      {QStringLiteral("NFP_NFE_ID"), CodigoNF}};
        auditoria(v, "NFP");
        inserir("NOTA_FISCAL_PROCESSO", v, conexao());
    }
}

// ------------------------------------------------------------------------------ items

QString GetTipoItem()
{
    const QVariant v = Query::scalar(QStringLiteral("SELECT PNF_IMPORTACAO_ITEM FROM PARAMETRO_NOTA_FISCAL LIMIT 1"));
    return v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("00");
}

void InserirNFItens(const TNFe& NFe, int CodigoNFe, TTipoEmissaoNF TipoEmissaoNF, const CFOPsDoDocumento* CFOPs)
{
    Connection& c = conexao();
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    DataSet& lista = *DMPesquisaFiscal().cdsNfeItemImportar;
    // What the items share is read once, in one statement (the caller's, when it read it): the item
    // type, every CFOP's own code and stock flag, and the stock flag of the products chosen in the
    // list. The items' keys are then taken in one block and their rows written a hundred or ten at
    // a time (their import declarations, exports and batches after them, when they have them).
    const std::optional<CFOPsDoDocumento> lidos =
        CFOPs ? std::nullopt
              : std::optional<CFOPsDoDocumento>(std::in_place, NFe, TipoEmissaoNF == teEntradaProdutos,
                                                ProdutosDaLista(NFe, lista));
    const CFOPsDoDocumento& cfops = CFOPs ? *CFOPs : *lidos;
    const QString& tipoItem = cfops.TipoItem();
    const int crt = TUtil::GetToCRT(NFe.Emit.CRT);
    const bool deduzAusente = DeduzDesonAusente(NFe);
    // The items' keys in one block, their rows written together once made.
    const int primeiraChave =
        NFe.Det.Count() > 0 ? TUtil::GetSequenceBloco(QStringLiteral("GEN_NOTA_FISCAL_ITEM_ID"), NFe.Det.Count(), c) : 0;
    if (primeiraChave < 0)
        throw DbError(QStringLiteral("Sequência GEN_NOTA_FISCAL_ITEM_ID inexistente."));
    QList<QVariantMap> linhas;
    linhas.reserve(NFe.Det.Count());
    for (int i = 0; i < NFe.Det.Count(); ++i) {
        const TDetCollectionItem& det = NFe.Det[i];
        const TProd& prod = det.Prod;
        const TImposto& imp = det.Imposto;
        QVariantMap v;   // a fresh row each item: nothing of the previous one remains
        const int idItem = primeiraChave + i;
        v[QStringLiteral("NFI_ID")] = idItem;
        v[QStringLiteral("NFI_NFE_ID")] = CodigoNFe;
        v[QStringLiteral("NFI_NITEM")] = prod.nItem;
        v[QStringLiteral("NFI_CEAN")] = prod.cEAN;
        v[QStringLiteral("NFI_NCM")] = prod.NCM;
        v[QStringLiteral("NFI_CEST")] = prod.CEST;
        v[QStringLiteral("NFI_NFCI")] = seTexto(prod.nFCI);
        if (!prod.EXTIPI.isEmpty())
            v[QStringLiteral("NFI_EXTIPI")] = inteiro(prod.EXTIPI, "EXTIPI");
        const int cfopDocumento = CFOPDoItem(prod.CFOP);
        const int cfop = cfops.CFOP(cfopDocumento);
        v[QStringLiteral("NFI_CFOP")] = cfop;
        v[QStringLiteral("NFI_UCOM")] = prod.uCom;
        QVariant produto;
        if (lista.active() && lista.locate(QStringLiteral("Item"), i + 1)) {
            const QVariant cod = lista.value(QStringLiteral("CodigoProduto"));
            if (!cod.isNull() && cod.toInt() > 0)
                produto = cod.toInt();
            const QString unidade = lista.value(QStringLiteral("Unidade")).toString();
            if (lista.value(QStringLiteral("UCom")).toString() != unidade) {
                v[QStringLiteral("NFI_UNIDADE_CONVERSAO")] = unidade;
                v[QStringLiteral("NFI_FATOR_CONVERSAO")] = lista.value(QStringLiteral("FatorConversao"));
            }
        }
        if (produto.isValid())
            v[QStringLiteral("NFI_PRD_ID")] = produto;
        v[QStringLiteral("NFI_QCOM")] = prod.qCom;
        v[QStringLiteral("NFI_VUNCOM")] = prod.vUnCom;
        v[QStringLiteral("NFI_VPROD")] = prod.vProd;
        v[QStringLiteral("NFI_CEANTRIB")] = prod.cEANTrib;
        v[QStringLiteral("NFI_UTRIB")] = prod.uTrib;
        v[QStringLiteral("NFI_QTRIB")] = prod.qTrib;
        v[QStringLiteral("NFI_VUNTRIB")] = prod.vUnTrib;
        v[QStringLiteral("NFI_VFRETE")] = prod.vFrete;
        v[QStringLiteral("NFI_VSEG")] = prod.vSeg;
        v[QStringLiteral("NFI_VDESC")] = prod.vDesc;
        v[QStringLiteral("NFI_VOUTRO")] = prod.vOutro;
        v[QStringLiteral("NFI_INDTOT")] = TUtil::GetToIndicadorTotal(prod.IndTot);
        v[QStringLiteral("NFI_XPED")] = prod.xPed;
        v[QStringLiteral("NFI_NITEMPED")] = prod.nItemPed;
        v[QStringLiteral("NFI_INFADPROD")] = det.infAdProd;
        v[QStringLiteral("NFI_CRT")] = crt;
        v[QStringLiteral("NFI_TIPO_ITEM")] = tipoItem;
        if (TipoEmissaoNF == teEntradaProdutos)
            v[QStringLiteral("NFI_CALCULO_AUTOMATICO")] = QStringLiteral("S");
        v[QStringLiteral("NFI_VTOTTRIB")] = imp.vTotTrib;

        // A service by the one test the note's amounts take it by (from layout 3.10 its list item).
        if (det.Servico(NFe.infNFe.Versao())) {
            const TISSQN& s = imp.ISSQN;
            v[QStringLiteral("NFI_TIPO_TRIBUTACAO")] = 1;
            v[QStringLiteral("NFI_ISSQN_VBC")] = seMaior(s.vBC);
            v[QStringLiteral("NFI_ISSQN_VALIQ")] = seMaior(s.vAliq);
            v[QStringLiteral("NFI_ISSQN_VISSQN")] = seMaior(s.vISSQN);
            v[QStringLiteral("NFI_ISSQN_CMUNFG")] = seMaior(s.cMunFG);
            v[QStringLiteral("NFI_ISSQN_CMUN")] = seMaior(s.cMun);
            v[QStringLiteral("NFI_ISSQN_CPAIS")] = seMaior(s.cPais);
            // The list item as the column keeps it, without the point layout 3.10 on writes ("14.01": 1401).
            v[QStringLiteral("NFI_ISSQN_CLISTSERV")] = seTexto(QString(s.cListServ).remove(QLatin1Char('.')));
            v[QStringLiteral("NFI_ISSQN_NPROCESSO")] = seTexto(s.nProcesso);
            v[QStringLiteral("NFI_ISSQN_CSERVICO")] = seTexto(s.cServico);
            v[QStringLiteral("NFI_ISSQN_INDISS")] = TUtil::GetToIndISS(s.indISS);
            v[QStringLiteral("NFI_ISSQN_INDINCENTIVO")] = TUtil::GetToIndIncentivo(s.indIncentivo);
            v[QStringLiteral("NFI_ISSQN_VDEDUCAO")] = seMaior(s.vDeducao);
            v[QStringLiteral("NFI_ISSQN_VOUTRO")] = seMaior(s.vOutro);
            v[QStringLiteral("NFI_ISSQN_VDESCINCOND")] = seMaior(s.vDescIncond);
            v[QStringLiteral("NFI_ISSQN_VDESCCOND")] = seMaior(s.vDescCond);
            v[QStringLiteral("NFI_ISSQN_VISSRET")] = seMaior(s.vISSRet);
        } else {
            const TICMS& ic = imp.ICMS;
            v[QStringLiteral("NFI_TIPO_TRIBUTACAO")] = 0;
            v[QStringLiteral("NFI_ICMS_ORIG")] = TUtil::GetToOrigemMercadoria(ic.orig);
            if (ic.CSOSN != csosnVazio)
                v[QStringLiteral("NFI_ICMS_CSOSN")] = TUtil::GetToCSOSNIcms(ic.CSOSN);
            else
                v[QStringLiteral("NFI_ICMS_CST")] = seTexto(TUtil::GetToCSTICMS(ic.CST));
            v[QStringLiteral("NFI_ICMS_VICMSOP")] = seMaior(ic.vICMSOp);
            v[QStringLiteral("NFI_ICMS_MODBC")] = TUtil::GetToDeterminacaoBaseIcms(ic.modBC);
            v[QStringLiteral("NFI_ICMS_VBC")] = seMaior(ic.vBC);
            v[QStringLiteral("NFI_ICMS_PICMS")] = seMaior(ic.pICMS);
            v[QStringLiteral("NFI_ICMS_VICMS")] = seMaior(ic.vICMS);
            v[QStringLiteral("NFI_ICMS_VICMSDESON")] = seMaior(ic.vICMSDeson);
            v[QStringLiteral("NFI_ICMS_MODBCST")] = TUtil::GetToDeterminacaoBaseIcmsST(ic.modBCST);
            v[QStringLiteral("NFI_ICMS_PMVAST")] = seMaior(ic.pMVAST);
            v[QStringLiteral("NFI_ICMS_PREDBCST")] = seMaior(ic.pRedBCST);
            v[QStringLiteral("NFI_ICMS_VBCST")] = seMaior(ic.vBCST);
            v[QStringLiteral("NFI_ICMS_PICMSST")] = seMaior(ic.pICMSST);
            v[QStringLiteral("NFI_ICMS_VICMSST")] = seMaior(ic.vICMSST);
            v[QStringLiteral("NFI_ICMS_IPI_INCLUSO")] = QStringLiteral("S");
            v[QStringLiteral("NFI_ICMS_PREDBC")] = seMaior(ic.pRedBC);
            const int motivo = TUtil::GetToMotivoDesoneracaoICMS(ic.motDesICMS);
            if (motivo > 0)
                v[QStringLiteral("NFI_ICMS_MOTDESICMS")] = motivo;
            v[QStringLiteral("NFI_ICMS_PDIF")] = seMaior(ic.pDif);
            v[QStringLiteral("NFI_ICMS_VICMSDIF")] = seMaior(ic.vICMSDif);
            v[QStringLiteral("NFI_ICMS_VBCSTRET")] = seMaior(ic.vBCSTRet);
            v[QStringLiteral("NFI_ICMS_VICMSSTRET")] = seMaior(ic.vICMSSTRet);
            v[QStringLiteral("NFI_ICMS_PBCOP")] = seMaior(ic.pBCOp);
            v[QStringLiteral("NFI_ICMS_UFST")] = seTexto(ic.UFST);
            v[QStringLiteral("NFI_ICMS_VBCSTDEST")] = seMaior(ic.vBCSTDest);
            v[QStringLiteral("NFI_ICMS_VICMSSTDEST")] = seMaior(ic.vICMSSTDest);
            v[QStringLiteral("NFI_ICMS_PCREDSN")] = seMaior(ic.pCredSN);
            v[QStringLiteral("NFI_ICMS_VCREDICMSSN")] = seMaior(ic.vCredICMSSN);
            if (ic.vICMSDeson > 0)
                v[QStringLiteral("NFI_ICMS_INDDEDUZDESON")] = ValoresDoItem(NFe, i, deduzAusente).DeduzDeson ? 1 : 0;
            const std::pair<const char*, Currency> fcpMono[] = {
                {"NFI_ICMS_VBCFCP", ic.vBCFCP},           {"NFI_ICMS_PFCP", ic.pFCP},
                {"NFI_ICMS_VFCP", ic.vFCP},               {"NFI_ICMS_VBCFCPST", ic.vBCFCPST},
                {"NFI_ICMS_PFCPST", ic.pFCPST},           {"NFI_ICMS_VFCPST", ic.vFCPST},
                {"NFI_ICMS_VBCFCPSTRET", ic.vBCFCPSTRet}, {"NFI_ICMS_PFCPSTRET", ic.pFCPSTRet},
                {"NFI_ICMS_VFCPSTRET", ic.vFCPSTRet},     {"NFI_ICMS_QBCMONO", ic.qBCMono},
                {"NFI_ICMS_ADREMICMS", ic.adRemICMS},     {"NFI_ICMS_VICMSMONO", ic.vICMSMono},
                {"NFI_ICMS_QBCMONORETEN", ic.qBCMonoReten}, {"NFI_ICMS_ADREMICMSRETEN", ic.adRemICMSReten},
                {"NFI_ICMS_VICMSMONORETEN", ic.vICMSMonoReten}, {"NFI_ICMS_PREDADREM", ic.pRedAdRem},
                {"NFI_ICMS_VICMSMONOOP", ic.vICMSMonoOp}, {"NFI_ICMS_VICMSMONODIF", ic.vICMSMonoDif},
                {"NFI_ICMS_QBCMONORET", ic.qBCMonoRet},   {"NFI_ICMS_ADREMICMSRET", ic.adRemICMSRet},
                {"NFI_ICMS_VICMSMONORET", ic.vICMSMonoRet}};
            for (const auto& [coluna, valor] : fcpMono)
                v[QLatin1String(coluna)] = seMaior(valor);
            if (ic.motRedAdRem > 0)
                v[QStringLiteral("NFI_ICMS_MOTREDADREM")] = ic.motRedAdRem;
            // The interstate sharing, when the note carries its group (the share is never zero there).
            const TICMSUFDest& u = imp.ICMSUFDest;
            if (u.pICMSInterPart > 0) {
                const std::pair<const char*, Currency> difal[] = {
                    {"NFI_ICMS_DIFAL_VBCUFDEST", u.vBCUFDest},     {"NFI_ICMS_DIFAL_PFCPUFDEST", u.pFCPUFDest},
                    {"NFI_ICMS_DIFAL_PICMSUFDEST", u.pICMSUFDest}, {"NFI_ICMS_DIFAL_PICMSINTER", u.pICMSInter},
                    {"NFI_ICMS_DIFAL_PICMSINTERPART", u.pICMSInterPart},
                    {"NFI_ICMS_DIFAL_VFCPUFDEST", u.vFCPUFDest},   {"NFI_ICMS_DIFAL_VICMSUFDEST", u.vICMSUFDest},
                    {"NFI_ICMS_DIFAL_VICMSUFREMET", u.vICMSUFRemet}};
                for (const auto& [coluna, valor] : difal)
                    v[QLatin1String(coluna)] = seMaior(valor);
            }
        }

        const TIPI& ipi = imp.IPI;
        v[QStringLiteral("NFI_IPI_CLENQ")] = seTexto(ipi.clEnq);
        v[QStringLiteral("NFI_IPI_CNPJPROD")] = seTexto(ipi.CNPJProd);
        v[QStringLiteral("NFI_IPI_CSELO")] = seTexto(ipi.cSelo);
        v[QStringLiteral("NFI_IPI_CENQ")] = seTexto(ipi.cEnq);
        v[QStringLiteral("NFI_IPI_QSELO")] = seMaior(ipi.qSelo);
        // An item without the IPI group (no cEnq, which the layout requires there, and no amount)
        // has no IPI situation.
        const bool semIpi = ipi.cEnq.isEmpty() && ipi.vBC == 0 && ipi.pIPI == 0 && ipi.qUnid == 0 &&
                            ipi.vUnid == 0 && ipi.vIPI == 0;
        const QString cstIpi = semIpi ? QString() : TUtil::GetToCSTIPI(ipi.CST);
        if (!cstIpi.isEmpty()) {
            v[QStringLiteral("NFI_IPI_CST")] = cstIpi;
            v[QStringLiteral("NFI_IPI_TIPO_CALCULO")] = ipi.qUnid > 0 ? 1 : 0;
            v[QStringLiteral("NFI_IPI_VBC")] = seMaior(ipi.vBC);
            v[QStringLiteral("NFI_IPI_PIPI")] = seMaior(ipi.pIPI);
            v[QStringLiteral("NFI_IPI_QUNID")] = seMaior(ipi.qUnid);
            v[QStringLiteral("NFI_IPI_VUNID")] = seMaior(ipi.vUnid);
            v[QStringLiteral("NFI_IPI_VIPI")] = seMaior(ipi.vIPI);
        }
        // The returned IPI is its own group (impostoDevol), with or without the IPI group.
        v[QStringLiteral("NFI_IPI_PDEVOL")] = seMaior(det.pDevol);
        v[QStringLiteral("NFI_IPI_VIPIDEVOL")] = seMaior(det.vIPIDevol);
        v[QStringLiteral("NFI_II_VBC")] = seMaior(imp.II.vBc);
        v[QStringLiteral("NFI_II_VDESPADU")] = seMaior(imp.II.vDespAdu);
        v[QStringLiteral("NFI_II_VII")] = seMaior(imp.II.vII);
        v[QStringLiteral("NFI_II_VIOF")] = seMaior(imp.II.vIOF);

        const QString cstPis = TUtil::GetToCSTPis(imp.PIS.CST);
        if (!cstPis.isEmpty())
            v[QStringLiteral("NFI_PIS_CST")] = cstPis;
        v[QStringLiteral("NFI_PIS_VBC")] = seMaior(imp.PIS.vBC);
        v[QStringLiteral("NFI_PIS_PPIS")] = seMaior(imp.PIS.pPIS);
        v[QStringLiteral("NFI_PIS_VPIS")] = seMaior(imp.PIS.vPIS);
        v[QStringLiteral("NFI_PIS_QBCPROD")] = seMaior(imp.PIS.qBCProd);
        v[QStringLiteral("NFI_PIS_VALIQPROD")] = seMaior(imp.PIS.vAliqProd);
        v[QStringLiteral("NFI_PIS_TIPO_CALCULO")] = imp.PIS.qBCProd > 0 ? 1 : 0;
        const QString cstCofins = TUtil::GetToCSTCofins(imp.COFINS.CST);
        if (!cstCofins.isEmpty())
            v[QStringLiteral("NFI_COFINS_CST")] = cstCofins;
        v[QStringLiteral("NFI_COFINS_VBC")] = seMaior(imp.COFINS.vBC);
        v[QStringLiteral("NFI_COFINS_PCOFINS")] = seMaior(imp.COFINS.pCOFINS);
        v[QStringLiteral("NFI_COFINS_VCOFINS")] = seMaior(imp.COFINS.vCOFINS);
        v[QStringLiteral("NFI_COFINS_QBCPROD")] = seMaior(imp.COFINS.qBCProd);
        v[QStringLiteral("NFI_COFINS_VALIQPROD")] = seMaior(imp.COFINS.vAliqProd);
        v[QStringLiteral("NFI_COFINS_TIPO_CALCULO")] = imp.COFINS.qBCProd > 0 ? 1 : 0;

        v[QStringLiteral("NFI_PISST_TIPO_CALCULO")] = imp.PISST.qBCProd > 0 ? 1 : 0;
        v[QStringLiteral("NFI_PISST_VBC")] = seMaior(imp.PISST.vBc);
        v[QStringLiteral("NFI_PISST_PPIS")] = seMaior(imp.PISST.pPis);
        v[QStringLiteral("NFI_PISST_QBCPROD")] = seMaior(imp.PISST.qBCProd);
        v[QStringLiteral("NFI_PISST_VALIQPROD")] = seMaior(imp.PISST.vAliqProd);
        v[QStringLiteral("NFI_PISST_VPIS")] = seMaior(imp.PISST.vPIS);
        v[QStringLiteral("NFI_COFINSST_TIPO_CALCULO")] = imp.COFINSST.qBCProd > 0 ? 1 : 0;
        v[QStringLiteral("NFI_COFINSST_VBC")] = seMaior(imp.COFINSST.vBC);
        v[QStringLiteral("NFI_COFINSST_PCOFINS")] = seMaior(imp.COFINSST.pCOFINS);
        v[QStringLiteral("NFI_COFINSST_QBCPROD")] = seMaior(imp.COFINSST.qBCProd);
        v[QStringLiteral("NFI_COFINSST_VALIQPROD")] = seMaior(imp.COFINSST.vAliqProd);
        v[QStringLiteral("NFI_COFINSST_VCOFINS")] = seMaior(imp.COFINSST.vCOFINS);

        const bool estoqueProduto =
            !produto.isValid() || AtualizarEstoqueDoProduto(cfops.Produto(produto.toInt())) == QLatin1String("S");
        const bool estoqueCFOP = cfops.AtualizarEstoque(cfopDocumento) == QLatin1String("S");
        v[QStringLiteral("NFI_ATUALIZAR_ESTOQUE")] =
            estoqueProduto && estoqueCFOP ? QStringLiteral("S") : QStringLiteral("N");
        auditoria(v, "NFI");
        linhas << v;
    }
    InserirItensNotaFiscal(linhas, c);
    for (int i = 0; i < NFe.Det.Count(); ++i) {
        const TProd& prod = NFe.Det[i].Prod;
        InserirDIAdicao(prod, primeiraChave + i);
        InserirExportacao(prod, primeiraChave + i);
        dm.InserirMedicamentos(prod, primeiraChave + i);
    }
}

void InserirDIAdicao(const TProd& Prod, int CodigoItemNF)
{
    Connection& c = conexao();
    for (int i = 0; i < Prod.DI.Count(); ++i) {
        const TDICollectionItem& di = Prod.DI[i];
        if (di.nDi.isEmpty())
            continue;
        // Drawn inside the import's unit, so a rollback gives the id back with the rest.
        const int id = sequencia("gen_nota_fiscal_di_id");
        QVariantMap v{{QStringLiteral("NFD_ID"), id},
                      {QStringLiteral("NFD_NFI_ID"), CodigoItemNF},
                      {QStringLiteral("NFD_NDI"), di.nDi},
                      {QStringLiteral("NFD_DDI"), data(di.dDi)},
                      {QStringLiteral("NFD_XLOCDESEMB"), di.xLocDesemb},
                      {QStringLiteral("NFD_UFDESEMB"), di.UFDesemb},
                      {QStringLiteral("NFD_DDESEMB"), data(di.dDesemb)},
                      {QStringLiteral("NFD_TPVIATRANSP"), TUtil::GetToTipoViaTransp(di.tpViaTransp)},
                      {QStringLiteral("NFD_VAFRMM"), di.vAFRMM},
                      {QStringLiteral("NFD_TPINTERMEDIO"), TUtil::GetToTipoIntermedio(di.tpIntermedio)},
                      {QStringLiteral("NFD_CNPJ"), di.CNPJ},
                      {QStringLiteral("NFD_UFTERCEIRO"), di.UFTerceiro}};
        if (TUtil::IsNumeric(di.cExportador.trimmed()))
            v.insert(QStringLiteral("NFD_CEXPORTADOR_PRT_ID"), di.cExportador.trimmed().toInt());
        auditoria(v, "NFD");
        ConferirTextosDI(v, Prod.nItem);
        inserir("NOTA_FISCAL_DI", v, c);
        for (int a = 0; a < di.adi.Count(); ++a) {
            const TAdiCollectionItem& adi = di.adi[a];
            QVariantMap va{{QStringLiteral("NFA_ID"), sequencia("gen_nota_fiscal_adicao_id")},
                           {QStringLiteral("NFA_NFD_ID"), id},
                           {QStringLiteral("NFA_NADICAO"), adi.nAdicao},
                           {QStringLiteral("NFA_NSEQADICC"), adi.nSeqAdi},
                           {QStringLiteral("NFA_CFABRICANTE"), adi.cFabricante},
                           {QStringLiteral("NFA_VDESCDI"), adi.vDescDI}};
            auditoria(va, "NFA");
            ConferirTextosDI(va, Prod.nItem);
            inserir("NOTA_FISCAL_ADICAO", va, c);
        }
    }
}

void InserirExportacao(const TProd& Prod, int CodigoItemNF)
{
    for (int i = 0; i < Prod.detExport.Count(); ++i) {
        const TdetExportCollectionItem& e = Prod.detExport[i];
        QVariantMap v{{QStringLiteral("NFX_ID"), sequencia("gen_nota_fiscal_exportacao_id")},
                      {QStringLiteral("NFX_NFI_ID"), CodigoItemNF},
                      {QStringLiteral("NFX_NDRAW"), e.nDraw},
                      {QStringLiteral("NFX_NRE"), e.nRE},
                      {QStringLiteral("NFX_CHNFE"), e.chNFe},
                      {QStringLiteral("NFX_QEXPORT"), e.qExport}};
        auditoria(v, "NFX");
        inserir("NOTA_FISCAL_EXPORTACAO", v, conexao());
    }
}

// ------------------------------------------------------------------------------ references

int GetNotaFiscalExiste(int Numero, int Modelo, int Serie, const QString& CNPJ, const QString& CPF)
{
    const QString sql =
        QStringLiteral("SELECT N.NFE_ID FROM NOTA_FISCAL N INNER JOIN PARTICIPANTE P ON N.NFE_PRT_ID = P.PRT_ID "
                       "WHERE TRIM(N.NFE_NNF) <> '' AND N.NFE_NNF REGEXP '^ *[0-9]+ *$' "
                       "AND N.NFE_MOD REGEXP '^[0-9]+$' AND N.NFE_SERIE REGEXP '^[0-9]+$' "
                       "AND CAST(TRIM(N.NFE_NNF) AS UNSIGNED) = :NUMERO AND CAST(N.NFE_MOD AS UNSIGNED) = :MODELO "
                       "AND CAST(N.NFE_SERIE AS UNSIGNED) = :SERIE AND (%1 = :CNPJ OR %2 = :CPF) LIMIT 1")
            .arg(digitosSql("P.PRT_CNPJ"), digitosSql("P.PRT_CPF"));
    const QString cnpj = digitos(CNPJ), cpf = digitos(CPF);
    // "-1" (or nothing) stands for "no such document": it must match no party.
    const QVariant v = Query::scalar(sql, {{QStringLiteral("NUMERO"), Numero},
                                           {QStringLiteral("MODELO"), Modelo},
                                           {QStringLiteral("SERIE"), Serie},
                                           {QStringLiteral("CNPJ"), cnpj.isEmpty() ? QStringLiteral("#") : cnpj},
                                           {QStringLiteral("CPF"), cpf.isEmpty() ? QStringLiteral("#") : cpf}});
    return v.isValid() ? v.toInt() : -1;
}

int GetParticipanteCNPJCPF(const QString& CNPJ, const QString& CPF)
{
    try {
        const QString cnpj = digitos(CNPJ), cpf = digitos(CPF);
        const QVariant v = Query::scalar(
            QStringLiteral("SELECT PRT_ID FROM PARTICIPANTE WHERE %1 = :CNPJ OR %2 = :CPF ORDER BY PRT_ID LIMIT 1")
                .arg(digitosSql("PRT_CNPJ"), digitosSql("PRT_CPF")),
            {{QStringLiteral("CNPJ"), cnpj.isEmpty() ? QStringLiteral("#") : cnpj},
             {QStringLiteral("CPF"), cpf.isEmpty() ? QStringLiteral("#") : cpf}});
        return v.isValid() ? v.toInt() : -1;
    } catch (const std::exception& e) {
        if (zel::db::ehRepetidoPelaUnidade(conexao(), e))
            throw;
        throw DbError(QStringLiteral("Não foi possível selecionar o participante. Motivo: ") +
                      QString::fromUtf8(e.what()));
    }
}

void InserirReferenciaNF(const TNFe& NFe, int CodigoNF)
{
    for (int i = 0; i < NFe.Ide.NFref.Count(); ++i) {
        const TNFrefCollectionItem& r = NFe.Ide.NFref[i];
        QVariantMap v;   // a fresh row each reference
        // One counter with the reference editor, so the two never hand out the same key.
        v[QStringLiteral("NFR_ID")] = sequencia(TDMManutencaoFiscal::kSequenciaReferenciada);
        QVariant tipo = nulo();
        if (!r.refNFe.isEmpty()) {
            v[QStringLiteral("NFR_REFNFE")] = r.refNFe;
            tipo = QStringLiteral("E");
        }
        // A transport document is a reference of its own (refCTe, alone in its NFref): filed as the
        // editor files one, "NF-e/CT-e" with its key.
        if (!r.refCTe.isEmpty() && r.RefNFP.CNPJCPF.isEmpty() && r.refNFe.isEmpty()) {
            v[QStringLiteral("NFR_REFNFE")] = r.refCTe;
            tipo = QStringLiteral("E");
        }
        if (!r.RefNF.CNPJ.isEmpty()) {
            const TRefNF& nf = r.RefNF;
            const int nota = GetNotaFiscalExiste(nf.nNF, nf.modelo, nf.serie, nf.CNPJ, QStringLiteral("-1"));
            if (nota > 0)
                v[QStringLiteral("NFR_REF_NFE")] = nota;
            tipo = QStringLiteral("A");
            v[QStringLiteral("NFR_REFNF_CUF")] = nf.cUF;
            v[QStringLiteral("NFR_REFNF_AAMM")] = dataAAMM(nf.AAMM);
            v[QStringLiteral("NFR_REFNF_CNPJ")] = nf.CNPJ;
            v[QStringLiteral("NFR_REFNF_MOD")] = QString::number(nf.modelo);
            v[QStringLiteral("NFR_REFNF_SERIE")] = QString::number(nf.serie);
            v[QStringLiteral("NFR_REFNF_NNF")] = QString::number(nf.nNF);
            const int prt = GetParticipanteCNPJCPF(nf.CNPJ, QStringLiteral("-1"));
            if (prt > 0)
                v[QStringLiteral("NFR_REFNF_PRT_ID")] = prt;
        }
        if (!r.RefNFP.CNPJCPF.isEmpty()) {
            const TRefNFP& np = r.RefNFP;
            const int nota = GetNotaFiscalExiste(np.nNF, inteiro(np.modelo, "refNFP.mod"), np.serie, np.CNPJCPF,
                                                 np.CNPJCPF);
            if (nota > 0)
                v[QStringLiteral("NFR_REF_NFE")] = nota;
            tipo = QStringLiteral("R");
            v[QStringLiteral("NFR_REFNFP_CUF")] = np.cUF;
            if (np.CNPJCPF.size() == 14)
                v[QStringLiteral("NFR_REFNFP_CNPJ")] = np.CNPJCPF;
            else
                v[QStringLiteral("NFR_REFNFP_CPF")] = np.CNPJCPF;
            v[QStringLiteral("NFR_REFNFP_AAMM")] = dataAAMM(np.AAMM);
            const int prt = GetParticipanteCNPJCPF(np.CNPJCPF, np.CNPJCPF);
            if (prt > 0)
                v[QStringLiteral("NFR_REFNFP_PRT_ID")] = prt;
            v[QStringLiteral("NFR_REFNFP_MOD")] = np.modelo;
            v[QStringLiteral("NFR_REFNFP_SERIE")] = QString::number(np.serie);
            v[QStringLiteral("NFR_REFNFP_NNF")] = QString::number(np.nNF);
            v[QStringLiteral("NFR_REFNFP_REFCTE")] = seTexto(r.refCTe);
        }
        if (!r.RefECF.nCOO.isEmpty()) {
            tipo = QStringLiteral("C");
            v[QStringLiteral("NFR_REFECF_MOD")] = seTexto(TUtil::GetToEcfModRef(r.RefECF.modelo));
            if (!r.RefECF.nECF.isEmpty())
                v[QStringLiteral("NFR_REFECF_NECF")] = inteiro(r.RefECF.nECF, "nECF");
            v[QStringLiteral("NFR_REFECF_NCOO")] = inteiro(r.RefECF.nCOO, "nCOO");
        }
        v[QStringLiteral("NFR_TIPO")] = tipo;
        v[QStringLiteral("NFR_NFE_ID")] = CodigoNF;
        auditoria(v, "NFR");
        inserir("NOTA_FISCAL_REFERENCIADA", v, conexao());
    }
}

// ------------------------------------------------------------------------------ lookups

int GetPossuiTransportadora(const QString& CNPJCPF) { return participantes::TransportadoraDoDocumento(CNPJCPF); }

int GetProdutoFornecedor(const QString& CodigoProdutoFornecedor, int CodigoFornecedor)
{
    const QVariant v = Query::scalar(QStringLiteral("SELECT PSF_PTR_ID FROM PRODUTO_SERVICO_FORNECEDOR "
                                                    "WHERE PSF_PRT_ID = :PRT AND PSF_CODIGO_INTERNO_FORNECEDOR = :COD "
                                                    "ORDER BY PSF_ID LIMIT 1"),
                                     {{QStringLiteral("PRT"), CodigoFornecedor},
                                      {QStringLiteral("COD"), CodigoProdutoFornecedor}});
    return v.isValid() && !v.isNull() ? v.toInt() : -1;
}

int GetProdutoCodigoInterno(const QString& CodigoInterno)
{
    const QVariant v = Query::scalar(QStringLiteral("SELECT id FROM materia_prima WHERE codigo = :COD ORDER BY id LIMIT 1"),
                                     {{QStringLiteral("COD"), CodigoInterno}});
    return v.isValid() ? v.toInt() : -1;
}

int GetCFOPDePara(int CFOPDe)
{
    // Kept prepared: the import asks it for every CFOP of a document before anything is stored.
    const QVariant v = Query::scalarPrepared(QStringLiteral("SELECT PCC_CFO_ATE_ID FROM PARAMETRO_CFOP_CORRESPONDENCIA "
                                                            "WHERE PCC_CFO_DE_ID = ? ORDER BY PCC_ID LIMIT 1"),
                                             {CFOPDe}, conexao());
    return v.isValid() && !v.isNull() ? v.toInt() : -1;
}

bool NotaFiscalExiste(int Numero, int Modelo, int Serie, int TipoNF, const QString& CNPJ, const QString& CPF)
{
    const QString cnpj = digitos(CNPJ), cpf = digitos(CPF);
    const QString sql =
        QStringLiteral("SELECT 1 FROM NOTA_FISCAL N INNER JOIN PARTICIPANTE P ON N.NFE_PRT_ID = P.PRT_ID "
                       "WHERE TRIM(N.NFE_NNF) <> '' AND N.NFE_NNF REGEXP '^ *[0-9]+ *$' "
                       "AND CAST(TRIM(N.NFE_NNF) AS UNSIGNED) = :NUMERO AND N.NFE_MOD = :MODELO "
                       "AND N.NFE_SERIE = :SERIE AND N.NFE_TPNF = :TIPO AND (%1 = :CNPJ OR %2 = :CPF) LIMIT 1")
            .arg(digitosSql("P.PRT_CNPJ"), digitosSql("P.PRT_CPF"));
    return Query::scalar(sql, {{QStringLiteral("NUMERO"), Numero},
                               {QStringLiteral("MODELO"), QString::number(Modelo)},
                               {QStringLiteral("SERIE"), QString::number(Serie)},
                               {QStringLiteral("TIPO"), TipoNF},
                               {QStringLiteral("CNPJ"), cnpj.isEmpty() ? QStringLiteral("#") : cnpj},
                               {QStringLiteral("CPF"), cpf.isEmpty() ? QStringLiteral("#") : cpf}})
        .isValid();
}

bool GetNotaFiscalExistente(const QString& Chave)
{
    return Query::scalar(QStringLiteral("SELECT 1 FROM NOTA_FISCAL WHERE NFE_CHAVE = :CHAVE LIMIT 1"),
                         {{QStringLiteral("CHAVE"), Chave}})
        .isValid();
}

QString GetParticipanteUF(int CodigoParticipante)
{
    const QVariant v = Query::scalar(QStringLiteral("SELECT PRT_ESTADO FROM PARTICIPANTE WHERE PRT_ID = :ID"),
                                     {{QStringLiteral("ID"), CodigoParticipante}});
    return v.isValid() ? v.toString() : QString();
}

void AtualizarProdutoServicoFornecedor(int CodigoProduto, const QString& CodigoInternoProduto, int CodigoParticipante,
                                       bool Transacao)
{
    AtualizarProdutosServicoFornecedor({{CodigoInternoProduto, CodigoProduto}}, CodigoParticipante, Transacao);
}

void AtualizarProdutosServicoFornecedor(const QList<QPair<QString, int>>& Lacos, int CodigoParticipante, bool Transacao)
{
    // One tie per code: of a code given twice the later product stands, as saving them in turn left it.
    QStringList codigos;
    QHash<QString, int> produtoDoCodigo;
    for (const auto& [codigo, produto] : Lacos) {
        if (!produtoDoCodigo.contains(codigo))
            codigos << codigo;
        produtoDoCodigo.insert(codigo, produto);
    }
    if (codigos.isEmpty())
        return;
    const QString motivo = QStringLiteral("Não foi possível vincular o produto [%1] ao fornecedor(participante). Motivo: ")
                               .arg(codigos.join(QStringLiteral(", ")));
    EscreverNF(Transacao, motivo, [&] {
        Connection& c = conexao();
        // The ties the codes have, read under a lock so two users tying the same code do not both
        // insert; each row named by the first code the server finds equal to its own. The codes go
        // as one JSON list, so the statement's text stays the same and is kept prepared.
        QJsonArray lista;
        for (const QString& codigo : std::as_const(codigos))
            lista << codigo;
        const QVariant lidos = Query::scalarPrepared(
            QStringLiteral("SELECT JSON_ARRAYAGG(JSON_ARRAY(j.n - 1, p.PSF_ID, p.PSF_PTR_ID)) "
                           "FROM PRODUTO_SERVICO_FORNECEDOR p INNER JOIN JSON_TABLE(?, '$[*]' COLUMNS "
                           "(n FOR ORDINALITY, codigo VARCHAR(255) PATH '$')) j "
                           "ON p.PSF_CODIGO_INTERNO_FORNECEDOR = j.codigo WHERE p.PSF_PRT_ID = ? FOR UPDATE"),
            {QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact)), CodigoParticipante}, c);
        // PSF_ID -> (its first code's place, PSF_PTR_ID), in PSF_ID order.
        QMap<qint64, std::pair<int, QVariant>> lacos;
        if (!lidos.isNull())
            for (const QJsonValue& v : QJsonDocument::fromJson(lidos.toString().toUtf8()).array()) {
                const QJsonArray l = v.toArray();
                const qint64 id = l.at(1).toInteger();
                const int lugar = l.at(0).toInt();
                auto it = lacos.find(id);
                if (it == lacos.end())
                    lacos.insert(id, {lugar, l.at(2).isNull() ? QVariant() : QVariant(l.at(2).toInt())});
                else if (lugar < it->first)
                    it->first = lugar;
            }
        QHash<int, std::pair<QVariant, QVariant>> existentes;   // code's place -> PSF_ID, PSF_PTR_ID
        for (auto it = lacos.cbegin(); it != lacos.cend(); ++it)
            if (!existentes.contains(it->first))
                existentes.insert(it->first, {QVariant(it.key()), it->second});

        // Only what changes is written: new ties and ties that point elsewhere, in one statement.
        QList<int> escrever;
        int novos = 0;
        for (int i = 0; i < codigos.size(); ++i) {
            const auto e = existentes.constFind(i);
            if (e == existentes.cend())
                ++novos;
            else if (!e->second.isNull() && e->second.toInt() == produtoDoCodigo.value(codigos[i]))
                continue;
            escrever << i;
        }
        if (escrever.isEmpty())
            return;
        int proximo = novos > 0 ? TUtil::GetSequenceBloco(QStringLiteral("gen_produto_servico_forn_id"), novos, c) : 0;
        const QDateTime agora = QDateTime::currentDateTime();
        // The rows go as one JSON list ([PSF_ID, product, code] each), so the text stays the same
        // whatever their number and is kept prepared.
        QJsonArray linhas;
        for (int i : escrever) {
            const auto e = existentes.constFind(i);
            linhas << QJsonArray{e == existentes.cend() ? QJsonValue(proximo++) : QJsonValue(e->first.toLongLong()),
                                 produtoDoCodigo.value(codigos[i]), codigos[i]};
        }
        // A tie already stored keeps its creation and, while it points to the same product, its
        // last change (the change columns are set before the product is).
        Query::executePrepared(
            QStringLiteral("INSERT INTO PRODUTO_SERVICO_FORNECEDOR (PSF_ID, PSF_PTR_ID, PSF_PRT_ID, "
                           "PSF_CODIGO_INTERNO_FORNECEDOR, PSF_CRIADO_POR, PSF_ALTERADO_POR, PSF_CRIADO_EM, "
                           "PSF_ALTERADO_EM) SELECT j.id, j.produto, ?, j.codigo, '', '', ?, ? FROM JSON_TABLE(?, "
                           "'$[*]' COLUMNS (n FOR ORDINALITY, id INT PATH '$[0]', produto INT PATH '$[1]', "
                           "codigo VARCHAR(255) PATH '$[2]')) j ORDER BY j.n ON DUPLICATE KEY UPDATE "
                           "PSF_ALTERADO_POR = IF(PSF_PTR_ID <=> VALUES(PSF_PTR_ID), PSF_ALTERADO_POR, ''), "
                           "PSF_ALTERADO_EM = IF(PSF_PTR_ID <=> VALUES(PSF_PTR_ID), PSF_ALTERADO_EM, VALUES(PSF_ALTERADO_EM)), "
                           "PSF_PTR_ID = VALUES(PSF_PTR_ID)"),
            {CodigoParticipante, agora, agora, QString::fromUtf8(QJsonDocument(linhas).toJson(QJsonDocument::Compact))},
            c);
    });
}

// ------------------------------------------------------------------------------ relation list

namespace {

// Empties the list and appends one record per item, with the product proposed for it.
void preencherLista(const TNFe& NFe, const QHash<int, QJsonArray>& produtos, DataSet& Lista)
{
    Lista.createDataSet();   // empties it
    for (int i = 0; i < NFe.Det.Count(); ++i) {
        const TProd& p = NFe.Det[i].Prod;
        Lista.append();
        Lista.setValue(QStringLiteral("Item"), i + 1);
        Lista.setValue(QStringLiteral("CProd"), p.cProd);
        Lista.setValue(QStringLiteral("XProd"), p.xProd);
        Lista.setValue(QStringLiteral("UCom"), p.uCom);
        Lista.setValue(QStringLiteral("QCom"), p.qCom);
        Lista.setValue(QStringLiteral("NCM"), p.NCM);
        Lista.setValue(QStringLiteral("CEST"), p.CEST);
        if (const auto m = produtos.constFind(i); m != produtos.cend()) {
            const auto texto = [&](int k) { return m->at(k).isString() ? QVariant(m->at(k).toString()) : QVariant(); };
            Lista.setValue(QStringLiteral("CodigoProduto"), m->at(1).toInt());
            Lista.setValue(QStringLiteral("CodigoInternoProduto"), texto(2));
            Lista.setValue(QStringLiteral("Nome"), texto(3));
            Lista.setValue(QStringLiteral("Unidade"), texto(4));
            if (p.uCom != m->at(4).toString())
                Lista.setValue(QStringLiteral("FatorConversao"), 1.0);
        }
        Lista.post();
    }
    Lista.first();
}

} // namespace

void PreencherItensImportar(const TNFe& NFe, int CodigoParticipante, DataSet& Lista)
{
    // Each item's product read in one statement for the document, whatever it holds (the codes go
    // as one JSON list, so the text stays the same and is kept prepared).
    QHash<int, QJsonArray> produtos;
    if (NFe.Det.Count() > 0)
        produtos = PropostasRelacao(
            Query::scalarPrepared(SqlPropostasRelacao(), {CodigoParticipante, CodigosDosItens(NFe)}, conexao()));
    preencherLista(NFe, produtos, Lista);
}

bool GravarRelacionamento(DataSet& Lista, int CodigoParticipante)
{
    auto erro = [](const QString& texto) {
        Dialogs::instance().error(texto);
        return false;
    };
    // Every record is checked before any tie is stored; then the ties are stored together.
    QList<QPair<QString, int>> lacos;
    for (int r = 0; r < Lista.recordCount(); ++r) {
        auto val = [&](const char* campo) { return Lista.valueAt(r, QLatin1String(campo)); };
        const QString item = val("Item").toString();
        if (val("CodigoProduto").toInt() < 1)
            return erro(QStringLiteral("Favor selecionar o produto referente ao item: ") + item);
        const double fator = val("FatorConversao").toDouble();
        if (val("UCom").toString() != val("Unidade").toString() && !(fator > 0))
            return erro(QStringLiteral("Fator de conversão deverá ser selecionado no item: ") + item);
        const double quantidade = fator > 0 ? val("QCom").toDouble() * fator : val("QCom").toDouble();
        if (val("QuantidadeOC").toDouble() > quantidade + 1e-9)
            return erro(QStringLiteral("A quantidade relacionada da O.C. ficará maior que a quantidade do item: ") +
                        item);
        lacos.append({val("CProd").toString(), val("CodigoProduto").toInt()});
    }
    if (lacosAdiados) {
        lacosAdiados->append({CodigoParticipante, lacos});
        return true;
    }
    AtualizarProdutosServicoFornecedor(lacos, CodigoParticipante, true);
    return true;
}

// ------------------------------------------------------------------------------ the run

TTipoEmissaoNF TipoEmissaoDocumento(const TNFe& NFe, const QString& CNPJEmpresa)
{
    const QString empresa = digitos(CNPJEmpresa);
    if (!empresa.isEmpty() && digitos(NFe.Emit.CNPJCPF) == empresa)
        return NFe.Ide.tpNF == tnSaida ? teSaida : teEntrada;
    return teEntradaProdutos;
}

namespace {

// "A NFe já existe na base de dados. Favor verificar." naming the document by its key (by its
// number when it has none).
QString JaExiste(const TNFe& NFe)
{
    const QString chave = ChaveDocumento(NFe);
    return QStringLiteral("A NFe já existe na base de dados. Favor verificar.\r") +
           (chave.isEmpty() ? QStringLiteral("Número: %1, série %2").arg(NFe.Ide.nNF, 9, 10, QLatin1Char('0')).arg(NFe.Ide.serie)
                            : QStringLiteral("Chave de acesso: ") + chave);
}

// A document found stored while the import's unit runs (another user imported it meanwhile).
struct DocumentoJaExiste : std::runtime_error {
    explicit DocumentoJaExiste(const QString& texto) : std::runtime_error(texto.toStdString()) {}
};

} // namespace

QStringList ImportarNFe(const QList<TNFe>& Documentos, const TelasImportacao& Telas)
{
    QList<const TNFe*> notas;
    notas.reserve(Documentos.size());
    for (const TNFe& nfe : Documentos)
        notas << &nfe;
    return ImportarNFe(notas, Telas);
}

QStringList ImportarNFe(const QList<const TNFe*>& Documentos, const TelasImportacao& Telas)
{
    return ImportarNFe(Documentos, Telas, DMManutencaoFiscal().GetEmpresaCNPJ());
}

QStringList ImportarNFe(const QList<const TNFe*>& Documentos, const TelasImportacao& Telas, const QString& cnpjEmpresa)
{
    // What the database knows of each document (stored already, its party, carrier and header
    // CFOP, its CFOPs' correspondences; for the first one the relation list's proposals too), read
    // once per document before any question.
    QList<PrimeiraLeitura> conhecidos;
    QHash<int, CorrespondenciaCFOP> correspondencias;
    // The other party: the issuer of a supplier's document, the recipient of the company's own.
    auto outraParte = [&](const TNFe& nfe, TTipoEmissaoNF tipo) {
        return tipo == teEntradaProdutos ? nfe.Emit.CNPJCPF : nfe.Dest.CNPJCPF;
    };
    // Before any question: a number that is not one, a key twice in the run (a file holding the
    // same note many times) or a key already stored ends the import with nothing imported.
    {
        QSet<QString> chaves, numeracoes;
        for (const TNFe* documento : Documentos) {
            const TNFe& nfe = *documento;
            if (nfe.Ide.nNF <= 0 || nfe.Ide.nNF > 999999999) {
                Dialogs::instance().warning(
                    QStringLiteral("O número da NFe (nNF) deve ser um número de 1 a 999999999. Favor verificar."));
                return {};
            }
            const QString chave = ChaveDocumento(nfe);
            if (!chave.isEmpty() && chaves.contains(chave)) {
                Dialogs::instance().warning(
                    QStringLiteral("A NFe de chave de acesso %1 aparece mais de uma vez no arquivo. Nenhuma nota foi "
                                   "importada.")
                        .arg(chave));
                return {};
            }
            chaves.insert(chave);
            // The same number of the same issuer twice (documents without a key, or keys that differ).
            const QString numeracao = QStringLiteral("%1|%2|%3|%4")
                                          .arg(nfe.Ide.modelo)
                                          .arg(nfe.Ide.serie)
                                          .arg(nfe.Ide.nNF)
                                          .arg(digitos(nfe.Emit.CNPJCPF));
            if (numeracoes.contains(numeracao)) {
                Dialogs::instance().warning(
                    QStringLiteral("A NFe de número %1, série %2, aparece mais de uma vez no arquivo. Nenhuma nota foi "
                                   "importada.")
                        .arg(nfe.Ide.nNF, 9, 10, QLatin1Char('0'))
                        .arg(nfe.Ide.serie));
                return {};
            }
            numeracoes.insert(numeracao);
            const TTipoEmissaoNF tipo = TipoEmissaoDocumento(nfe, cnpjEmpresa);
            conhecidos << LerPrimeiraLeitura(nfe, outraParte(nfe, tipo), TUtil::GetToTpNF(tipo), conhecidos.isEmpty());
            correspondencias.insert(conhecidos.last().Correspondencias);
            if (conhecidos.last().ChaveExiste) {
                Dialogs::instance().warning(JaExiste(nfe));
                return {};
            }
            // The books carry the note's written totals: a note whose totals the layout's rule
            // does not give, or whose items' CFOPs are not of its type (the authority refuses
            // either), is refused before anything.
            if (const QString divergencia = DivergenciaTotais(nfe); !divergencia.isEmpty()) {
                Dialogs::instance().warning(divergencia + QStringLiteral(" Nenhuma nota foi importada."));
                return {};
            }
        }
    }

    if (!ConferirCorrespondenciasCFOP(Documentos, Telas, cnpjEmpresa, &correspondencias))
        return {};

    struct Preparado {
        int participante = -1, transportadora = -1;
        TTipoEmissaoNF tipo = teEntradaProdutos;
        QList<QVariantMap> relacao;   // the relation list of the document, kept for its insert
    };
    DataSet& lista = *DMPesquisaFiscal().cdsNfeItemImportar;
    QList<Preparado> preparados;
    // The last document's ties, saved by "Gravar", go in the import's unit with the notes; stored on
    // their own, as "Gravar" would have, when the run stops or fails after it.
    QList<QPair<int, QList<QPair<QString, int>>>> adiados;
    const auto guardarLacos = [&adiados] {
        const auto lacos = std::exchange(adiados, {});
        for (const auto& [participante, l] : lacos)
            AtualizarProdutosServicoFornecedor(l, participante, true);
    };
    for (int d = 0; d < Documentos.size(); ++d) {
        const TNFe& nfe = *Documentos[d];
        const PrimeiraLeitura& conhecido = conhecidos[d];
        if (const QString recusa = RecusaNotaDeOutraEmpresa(nfe, cnpjEmpresa); !recusa.isEmpty()) {
            Dialogs::instance().warning(recusa);
            return {};
        }
        Preparado p;
        p.tipo = TipoEmissaoDocumento(nfe, cnpjEmpresa);
        const QString doc = outraParte(nfe, p.tipo);
        p.participante = conhecido.Participante;
        // Not there before the run: an earlier document of the run may have registered it.
        if (p.participante <= 0)
            p.participante = participantes::GetPossuiParticipante(doc);
        if (p.participante <= 0) {
            if (!Telas.InserirParticipante)
                throw zel::ui::SilentAbort();
            p.participante = Telas.InserirParticipante(nfe, p.tipo);
        }
        if (!nfe.Transp.Transporta.CNPJCPF.isEmpty()) {
            p.transportadora = conhecido.Transportadora;
            if (p.transportadora <= 0 && Telas.InserirTransportadora)
                p.transportadora = GetPossuiTransportadora(nfe.Transp.Transporta.CNPJCPF);
            if (p.transportadora <= 0 && Telas.InserirTransportadora)
                p.transportadora = Telas.InserirTransportadora(nfe.Transp.Transporta);
        }
        // The proposals read with the first look serve the party it found (nothing was tied since).
        if (d == 0 && conhecido.ComPropostas && p.participante == conhecido.Participante)
            preencherLista(nfe, conhecido.Propostas, lista);
        else
            PreencherItensImportar(nfe, p.participante, lista);
        bool relacionou = false;
        {
            struct Adiar {
                explicit Adiar(decltype(lacosAdiados) a) { lacosAdiados = a; }
                ~Adiar() { lacosAdiados = nullptr; }
            } adiar(d == Documentos.size() - 1 ? &adiados : nullptr);
            relacionou = Telas.Relacionar && Telas.Relacionar(lista, p.participante);
        }
        if (!relacionou) {
            guardarLacos();
            return {};
        }
        if (conhecido.NumeroExiste || conhecido.ChaveExiste) {
            guardarLacos();
            Dialogs::instance().warning(JaExiste(nfe));
            return {};
        }

        for (int r = 0; r < lista.recordCount(); ++r) {
            QVariantMap linha;
            for (const QString& campo : {QStringLiteral("Item"), QStringLiteral("CProd"), QStringLiteral("UCom"),
                                         QStringLiteral("CodigoProduto"), QStringLiteral("Unidade"),
                                         QStringLiteral("FatorConversao")})
                linha.insert(campo, lista.valueAt(r, campo));
            p.relacao << linha;
        }
        preparados << p;
    }
    if (Dialogs::instance().confirm(QStringLiteral("Todos os cadastros foram importados. Deseja importar a Nota Fiscal?"))
        != zel::ui::BtnYes) {
        guardarLacos();
        return {};
    }

    QStringList numeros;
    QList<int> gravadas;
    try {
        zel::db::runUnit(conexao(), [&] {
            numeros.clear();
            gravadas.clear();
            for (const auto& [participante, lacos] : std::as_const(adiados))
                AtualizarProdutosServicoFornecedor(lacos, participante, false);
            for (int d = 0; d < Documentos.size(); ++d) {
                const Preparado& p = preparados[d];
                // Each document's items read their own relation list.
                lista.createDataSet();
                for (const QVariantMap& linha : p.relacao) {
                    lista.append();
                    for (auto it = linha.cbegin(); it != linha.cend(); ++it)
                        lista.setValue(it.key(), it.value());
                    lista.post();
                }
                const TNFe& nfe = *Documentos[d];
                // Checked again inside the unit: another user may have imported it since. What its
                // items share is read with it.
                const LeituraNaUnidade agora = LerDocumentoNaUnidade(nfe, outraParte(nfe, p.tipo),
                                                                     TUtil::GetToTpNF(p.tipo), ProdutosDaLista(nfe, lista));
                if (agora.Conhecido.ChaveExiste || agora.Conhecido.NumeroExiste)
                    throw DocumentoJaExiste(JaExiste(nfe));
                try {
                    // The header's CFOP read here, after the CFOP question: a correspondence the clerk
                    // registered there maps it as it maps the items.
                    gravadas << InserirNF(nfe, agora.Conhecido.CFOPCabecalho, p.participante, p.transportadora,
                                          p.tipo, &agora.CFOPs);
                } catch (const DbError& e) {
                    if (e.code() == 1062 && QByteArray(e.what()).contains("ux_nota_fiscal_numeracao"))
                        throw DocumentoJaExiste(JaExiste(nfe));
                    throw;
                }
                numeros << QString::number(nfe.Ide.nNF);
            }
        });
    } catch (const zel::ui::SilentAbort&) {
        guardarLacos();
        throw;
    } catch (const DocumentoJaExiste& e) {
        guardarLacos();
        Dialogs::instance().warning(QString::fromUtf8(e.what()));
        return {};
    } catch (const std::exception& e) {
        guardarLacos();
        Dialogs::instance().warning(QStringLiteral("Não foi possível inserir a Nota Fiscal. Motivo: ") +
                                    QString::fromUtf8(e.what()));
        return {};
    }
    if (Telas.NotasGravadas)
        Telas.NotasGravadas(gravadas);
    QStringList formatados;
    for (const QString& n : numeros)
        formatados << n.rightJustified(9, QLatin1Char('0'));
    Dialogs::instance().information(QStringLiteral("Nota(s) Fiscal(is) importada(s) com sucesso: \r") +
                                    formatados.join(QLatin1Char(',')));
    return numeros;
}

} // namespace zel::fiscal

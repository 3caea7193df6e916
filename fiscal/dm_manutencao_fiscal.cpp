#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/escrita_nf.h"
#include "fiscal/item_padrao.h"
#include "fiscal/tamanhos_textos_nota.h"
#include "fiscal/valores_nota.h"

#include "app/util_sequencias.h"
#include "nfe_model/nfe.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <algorithm>
#include <utility>
#include <vector>

using zel::db::Connection;
using zel::db::DataSet;
using zel::db::FieldType;
using zel::db::Query;

namespace {

std::unique_ptr<TDMManutencaoFiscal>& instancia()
{
    static std::unique_ptr<TDMManutencaoFiscal> dm;
    return dm;
}

// A chain over one table: rows found by key alone, each post and delete applied at once.
DataSet* cadeia(QObject* dono, const QString& sql, const QString& tabela, const QString& chave)
{
    return zel::db::NovaCadeia(dono, sql, tabela, {chave}, false);
}

// Key of a new row from its named sequence, only when none was given.
void chaveDaSequencia(DataSet& ds, const QString& chave, const QString& sequencia)
{
    if (ds.field(chave).isNull())
        ds.setValue(chave, TUtil::GetSequence(sequencia, true, ds.connection()));
}

// The grid check's flags from a read that names them as the product's columns.
TDMManutencaoFiscal::ProdutoGrade produtoGrade(const QVariantMap& p)
{
    TDMManutencaoFiscal::ProdutoGrade r;
    r.grade = p.value(QStringLiteral("PTR_UTILIZAR_GRADE")).toString() == QLatin1String("S");
    r.lote = p.value(QStringLiteral("controlar_lote")).toString() == QLatin1String("S");
    r.gradeId = p.value(QStringLiteral("PTR_GRD_ID")).toInt();
    return r;
}

double valorOuZero(const DataSet& ds, const QString& campo)
{
    const zel::db::Field* f = ds.findField(campo);
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

// Calculated totals of the note: field, sum it takes, label, and the note's total it is.
using TotaisNF = zel::fiscal::TotaisNF;
struct CampoTotal {
    const char* campo;
    const char* soma;
    const char* rotulo;
    zel::texto::Moeda TotaisNF::*total;
};
const CampoTotal kTotaisICMS[] = {
    {"cNFE_vBC", "NFI_ICMS_VBC", "BC ICMS", &TotaisNF::vBC},
    {"cNFE_vICMS", "NFI_ICMS_VICMS", "Valor ICMS", &TotaisNF::vICMS},
    {"cNFE_BCST", "NFI_ICMS_VBCST", "BC ST", &TotaisNF::vBCST},
    {"cNFE_vST", "NFI_ICMS_VICMSST", "Valor ST", &TotaisNF::vST},
    {"cNFE_vProd", "NFI_VPROD", "Valor de Produtos", &TotaisNF::vProd},
    {"cNFE_vFrete", "NFI_VFRETE", "Frete", &TotaisNF::vFrete},
    {"cNFE_vSeg", "NFI_VSEG", "Seguro", &TotaisNF::vSeg},
    {"cNFE_vDesc", "NFI_VDESC", "Desconto", &TotaisNF::vDesc},
    {"cNFE_vII", "NFI_II_VII", "Imposto de Importação", &TotaisNF::vII},
    {"cNFE_vIPI", "NFI_IPI_VIPI", "IPI", &TotaisNF::vIPI},
    {"cNFE_vPIS", "NFI_PIS_VPIS", "PIS", &TotaisNF::vPIS},
    {"cNFE_COFINS", "NFI_COFINS_VCOFINS", "COFINS", &TotaisNF::vCOFINS},
    {"cNFE_vOutro", "NFI_VOUTRO", "Outros", &TotaisNF::vOutro},
    {"cNFE_vNF", "NFI_TOTAL_ICMS", "Valor Total da NF-e", &TotaisNF::vNF},
    {"cNFE_vICMSDeson", "NFI_ICMS_VICMSDESON", "", &TotaisNF::vICMSDeson},
};
const CampoTotal kTotaisISSQN[] = {
    {"cNFE_ISS_vServ", "NFI_VPROD", "", &TotaisNF::vServ},
    {"cNFE_ISS_vBC", "NFI_ISSQN_VBC", "", &TotaisNF::vBCISS},
    {"cNFE_ISS_vISS", "NFI_ISSQN_VISSQN", "", &TotaisNF::vISS},
    {"cNFE_ISS_vPIS", "NFI_PIS_VPIS", "", &TotaisNF::vPISServ},
    {"cNFE_ISS_vCOFINS", "NFI_COFINS_VCOFINS", "", &TotaisNF::vCOFINSServ},
    {"cNFE_ISS_vDeducao", "NFI_ISSQN_VDEDUCAO", "", &TotaisNF::vDeducao},
    {"cNFE_ISS_vOutro", "NFI_ISSQN_VOUTRO", "", &TotaisNF::vOutroISS},
    {"cNFE_ISS_vDescIncond", "NFI_ISSQN_VDESCINCOND", "", &TotaisNF::vDescIncond},
    {"cNFE_ISS_vDescCond", "NFI_ISSQN_VDESCCOND", "", &TotaisNF::vDescCond},
    {"cNFE_ISS_vISSRet", "NFI_ISSQN_VISSRET", "", &TotaisNF::vISSRet},
};

// Labels of the chains' columns (the required-field check names a missing one by its label).
struct Rotulo {
    const char* coluna;
    const char* rotulo;
    bool obrigatorio;
};
const Rotulo kRotulos_cdsNotaFiscal[] = {
    {"NFE_SERIE", "Série", true},
    {"NFE_CFOP", "Natureza da Operação", true},
    {"NFE_INDPAG", "Forma de Pagamento", true},
    {"NFE_MOD", "Modelo", true},
    {"NFE_NNF", "Número", false},
    {"NFE_DEMI", "Data de Emissão", true},
    {"NFE_DSAIENT", "Entrada/Saída", false},
    {"NFE_TPNF", "Tipo de Operação", true},
    {"NFE_CHAVE", "Chave", false},
    {"NFE_TPEMIS", "Tipo de Emissão", true},
    {"NFE_CDV", "Dígito", false},
    {"NFE_FINNFE", "Finalidade de Emissão", true},
    {"NFE_PRT_ID", "Participante", true},
    {"NFE_VRETPIS", "Retenção PIS", false},
    {"NFE_VRETCOFINS", "Retenção COFINS", false},
    {"NFE_VRETCSLL", "Retenção CSLL", false},
    {"NFE_VBCIRRF", "Retenção Base IRRF", false},
    {"NFE_VIRRF", "Retenção IRRF", false},
    {"NFE_VBCRETPREV", "Retenção Base Previdência", false},
    {"NFE_VRETPREV", "Retenção Previdência", false},
    {"NFE_TRANSP_MODFRETE", "Tipo de Transporte", true},
    {"NFE_EXPORTA_XLOCEMBARQ", "Local de Embarque", false},
    {"NFE_IDDEST", "Destino da Operação", true},
    {"NFE_INDFINAL", "Consumidor Final?", true},
    {"NFE_VENDEDOR_PRT_ID", "Vendedor", false},
    {"CFO_DESCRICAO", "Descrição", false},
    {"NOME_VENDEDOR", "Vendedor", false},
};
const Rotulo kRotulos_cdsNotaFiscalItem[] = {
    {"NFI_PRD_ID", "Produto/Serviço", true},
    {"NFI_CEAN", "EAN", false},
    {"NFI_NCM", "NCM", true},
    {"NFI_CFOP", "CFOP", true},
    {"NFI_UCOM", "Unidade Comercial", true},
    {"NFI_QCOM", "Quantidade", false},
    {"NFI_VUNTRIB", "Unitário Tributada", false},
    {"NFI_VTOTTRIB", "Valor aproximado total de tributos federais, estaduais e municipiais conforme", false},
    {"NFI_UNIDADE_CONVERSAO", "Unidade", false},
    {"NFI_FATOR_CONVERSAO", "Fator", false},
    {"NFI_NFCI", "Nº FCI", false},
    {"NFI_CEST", "Cest", false},
    {"NFI_ICMS_VICMSOP", "ICMS da Operação", false},
    {"NFI_ICMS_PDIF", "Diferimento (%)", false},
    {"NFI_ICMS_VICMSDIF", "ICMS Diferido", false},
    {"CODIGO", "Cód. Produto", false},
    {"NOME", "Nome Produto", true},
    {"NFI_ICMS_DIFAL_VBCUFDEST", "BC UF Destino (R$)", false},
    {"NFI_ICMS_DIFAL_PFCPUFDEST", "FCP UF Destino (%)", false},
    {"NFI_ICMS_DIFAL_PICMSUFDEST", "ICMS UF Destino (%)", false},
    {"NFI_ICMS_DIFAL_PICMSINTER", "ICMS Inter (%)", false},
    {"NFI_ICMS_DIFAL_PICMSINTERPART", "ICMS Partilha (%)", false},
    {"NFI_ICMS_DIFAL_VFCPUFDEST", "FCP UF Destino (R$)", false},
    {"NFI_ICMS_DIFAL_VICMSUFDEST", "ICMS UF Destino (R$)", false},
    {"NFI_ICMS_DIFAL_VICMSUFREMET", "ICMS UF Remetente (R$)", false},
    {"NFI_ISSQN_VDEDUCAO", "Dedução", false},
    {"NFI_ISSQN_VOUTRO", "Outro", false},
    {"NFI_ISSQN_VDESCINCOND", "Desconto Incondicional", false},
    {"NFI_ISSQN_VDESCCOND", "Desconto Condicional", false},
    {"NFI_ISSQN_VISSRET", "Retenção ISS", false},
    {"NFI_ISSQN_CMUN", "Município Incidência", false},
    {"NFI_ISSQN_CPAIS", "País Prestação", false},
    {"NFI_ISSQN_NPROCESSO", "Processo", false},
    {"NFI_ISSQN_INDINCENTIVO", "Incentivo Fiscal", false},
    {"NFI_ISSQN_CSERVICO", "Código do Serviço", false},
};
const Rotulo kRotulos_cdsNotaFiscalDI[] = {
    {"NFD_NDI", "Número DI", false},
    {"NFD_DDI", "Data de Registro", false},
    {"NFD_XLOCDESEMB", "Local de Desembarque", false},
    {"NFD_UFDESEMB", "UF Desembaraço", false},
    {"NFD_DDESEMB", "Data do Desembaraço", false},
    {"NFD_CEXPORTADOR_PRT_ID", "Código Exportador", false},
    {"NFD_NUM_ACDRAW", "Número do Ato Concessório do regime Drawback ", false},
};
const Rotulo kRotulos_cdsNotaFiscalAdicao[] = {
    {"NFA_NADICAO", "Número da Adição", false},
    {"NFA_NSEQADICC", "Sequencial do Item", false},
    {"NFA_CFABRICANTE", "Fabricante Estrangeiro", false},
    {"NFA_VDESCDI", "Desconto do Item", false},
};
const Rotulo kRotulos_cdsNotaFiscalExportacao[] = {
    {"NFX_ID", "Código", false},
    {"NFX_NDRAW", "Drawback", false},
    {"NFX_NRE", "Número do Registro de Exportação", false},
    {"NFX_CHNFE", "Chave de Acesso", false},
    {"NFX_QEXPORT", "Quantidade do Item", false},
};
const Rotulo kRotulos_cdsNotaFiscalLote[] = {
    {"NFL_ID", "Id", false},
    {"NFL_LOTE", "Lote", false},
    {"NFL_DATA_VENCIMENTO", "Data Vencimento", false},
    {"NFL_QUANTIDADE", "Quantidade", false},
    {"NFL_PRECO_MAXIMO", "Preço Máx. Cons.", false},
};
const Rotulo kRotulos_cdsNotaFiscalReferencia[] = {
    {"NFR_TIPO", "Tipo", false},
    {"NFR_REFNFE", "Referência", false},
    {"NFR_REFNF_CUF", "Estado 1/1A", false},
    {"NFR_REFNF_AAMM", "Emissão 1/1A", false},
    {"NFR_REFNF_PRT_ID", "Participante 1/1A", false},
    {"NFR_REFNF_MOD", "Modelo 1/1A", false},
    {"NFR_REFNF_SERIE", "Série 1/1A", false},
    {"NFR_REFNF_NNF", "Nota Fiscal 1/1A", false},
    {"NFR_REFNFP_CUF", "Estado Produtor Rural", false},
    {"NFR_REFNFP_AAMM", "Emissão Produtor Rural", false},
    {"NFR_REFNFP_PRT_ID", "Participante Produtor Rural", false},
    {"NFR_REFNFP_MOD", "Modelo Produtor Rural", false},
    {"NFR_REFNFP_SERIE", "Série Produtor Rural", false},
    {"NFR_REFNFP_NNF", "Nota Fiscal Produtor Rural", false},
    {"NFR_REFNFP_REFCTE", "Conhecimento Produtor Rural", false},
    {"NFR_REFECF_MOD", "Modelo ECF", false},
    {"NFR_REFECF_NECF", "Número ECF", false},
    {"NFR_REFECF_NCOO", "Contador de Operação ECF", false},
};

template <size_t N>
void rotular(DataSet* ds, const Rotulo (&rotulos)[N])
{
    // Declarations naming query columns: they only set the columns' label and required flag.
    for (const Rotulo& r : rotulos)
        ds->addField(QString::fromLatin1(r.coluna), FieldType::String, 0, QString::fromUtf8(r.rotulo))
            .setRequired(r.obrigatorio);
}

struct Estado {
    const char* sigla;
    int codigo;
};
const Estado kEstados[] = {{"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53},
                           {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15},
                           {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22}, {"RJ", 33}, {"RN", 24}, {"RS", 43},
                           {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}};

QStringList colunasDaTabela(const char* const* nomes, int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QString::fromLatin1(nomes[i]);
    return l;
}

// The text columns of the note's tables and their sizes in characters, as the schema makes them
// (a test holds this table against the database's), with the name the note gives each field: a text
// longer than its column is refused before the database, naming the field and its limit.
struct ColunaTexto {
    const char* coluna;
    const char* campo; // the field's name in the note; null for the program's own columns
    int limite;
};

const std::vector<ColunaTexto>& TextosNotaFiscal()
{
    static const std::vector<ColunaTexto> t = {
            {"NFE_SERIE", "serie", 3}, {"NFE_MOD", "mod", 2}, {"NFE_NNF", "nNF", 15},
            {"NFE_CHAVE", "chave de acesso", 44}, {"NFE_XJUST", "xJust", 256},
            {"NFE_VEICTRANSP_PLACA", "placa do veículo", 7}, {"NFE_VEICTRANSP_UF", "UF do veículo", 2},
            {"NFE_VEICTRANSP_RNTC", "RNTC do veículo", 20}, {"NFE_REBOQUE_PLACA", "placa do reboque", 7},
            {"NFE_REBOQUE_UF", "UF do reboque", 2}, {"NFE_REBOQUE_RNTC", "RNTC do reboque", 20},
            {"NFE_REBOQUE_VAGAO", "vagao", 20}, {"NFE_REBOQUE_BALSA", "balsa", 20}, {"NFE_VOL_ESP", "esp", 60},
            {"NFE_VOL_MARCA", "marca", 60}, {"NFE_VOL_NVOL", "nVol", 60}, {"NFE_INFADFISCO", "infAdFisco", 2000},
            {"NFE_NFCPL", "infCpl", 5000}, {"NFE_EXPORTA_UFEMBARQ", "UFSaidaPais", 2},
            {"NFE_EXPORTA_XLOCEMBARQ", "xLocExporta", 60}, {"NFE_COMPRA_XNEMP", "xNEmp", 22},
            {"NFE_COMPRA_XPED", "xPed da compra", 60}, {"NFE_COMPRA_XCONT", "xCont", 60}, {"NFE_STATUS", nullptr, 1},
            {"NFE_CRIADO_POR", nullptr, 20}, {"NFE_ALTERADO_POR", nullptr, 20}, {"NFE_POSSUI_RETENCAO", nullptr, 1},
            {"NFE_RETTRANSP_VSERV_POSSUI", nullptr, 1}, {"NFE_REBOQUE_POSSUI", nullptr, 1},
            {"NFE_VOL_POSSUI", nullptr, 1}, {"NFE_CANCELAMENTO_PROTOCOLO", nullptr, 500},
            {"NFE_FATURAMENTO_PROTOCOLO", nullptr, 500}, {"NFE_DENEGADO_PROTOCOLO", nullptr, 500},
            {"NFE_ENVIO_DPEC", nullptr, 1}, {"NFE_DPEC_CRIADO_POR", nullptr, 20},
            {"NFE_DPEC_REGISTRO", nullptr, 500}, {"NFE_ENT_ENDERECO", nullptr, 1}, {"NFE_RET_ENDERECO", nullptr, 1},
            {"NFE_TIPO_CADASTRO", nullptr, 1}, {"NFE_EXTEPORANEA", nullptr, 1}};
    return t;
}

const std::vector<ColunaTexto>& TextosNotaFiscalItem()
{
    static const std::vector<ColunaTexto> t = {
            {"NFI_CEAN", "cEAN", 14}, {"NFI_NCM", "NCM", 8}, {"NFI_UCOM", "uCom", 6},
            {"NFI_CEANTRIB", "cEANTrib", 14}, {"NFI_UTRIB", "uTrib", 6}, {"NFI_INFADPROD", "infAdProd", 500},
            {"NFI_XPED", "xPed", 15}, {"NFI_NITEMPED", "nItemPed", 6}, {"NFI_TIPO_ITEM", nullptr, 2},
            {"NFI_UNIDADE_CONVERSAO", nullptr, 6}, {"NFI_ATUALIZAR_ESTOQUE", nullptr, 1},
            {"NFI_CALCULO_AUTOMATICO", nullptr, 1}, {"NFI_CEST", "CEST", 7}, {"NFI_NFCI", "nFCI", 36},
            {"NFI_CRIADO_POR", nullptr, 20},
            {"NFI_ALTERADO_POR", nullptr, 20}, {"NFI_ICMS_CST", "CST do ICMS", 10}, {"NFI_ICMS_CSOSN", "CSOSN", 10},
            {"NFI_ICMS_UFST", "UFST", 2}, {"NFI_ICMS_IPI_INCLUSO", nullptr, 1}, {"NFI_IPI_CLENQ", "clEnq", 5},
            {"NFI_IPI_CNPJPROD", "CNPJProd", 14}, {"NFI_IPI_CSELO", "cSelo", 60}, {"NFI_IPI_CENQ", "cEnq", 3},
            {"NFI_IPI_CST", "CST do IPI", 10}, {"NFI_IPI_FRETE", nullptr, 1}, {"NFI_PIS_CST", "CST do PIS", 10},
            {"NFI_COFINS_CST", "CST da COFINS", 10}, {"NFI_ISSQN_CLISTSERV", "cListServ", 4},
            {"NFI_ISSQN_CSITTRIB", "cSitTrib", 1}, {"NFI_ISSQN_NPROCESSO", "nProcesso", 30},
            {"NFI_ISSQN_CSERVICO", "cServico", 20}};
    return t;
}

// The import declaration's texts (NOTA_FISCAL_DI, and NOTA_FISCAL_ADICAO's manufacturer): nDI takes
// the 15 characters of a DUImp number as well as the 12 of a DI's.
const std::vector<ColunaTexto>& TextosNotaFiscalDI()
{
    static const std::vector<ColunaTexto> t = {
            {"NFD_NDI", "nDI", 15}, {"NFD_XLOCDESEMB", "xLocDesemb", 60}, {"NFD_UFDESEMB", "UFDesemb", 2},
            {"NFD_CNPJ", "CNPJ do adquirente", 20}, {"NFD_UFTERCEIRO", "UFTerceiro", 10},
            {"NFD_CRIADO_POR", nullptr, 20}, {"NFD_ALTERADO_POR", nullptr, 20},
            {"NFA_CFABRICANTE", "cFabricante", 60}, {"NFA_CRIADO_POR", nullptr, 20},
            {"NFA_ALTERADO_POR", nullptr, 20}};
    return t;
}

// Refuses a text longer than its column, naming the note's field (the column's own name for the
// program's columns), its item when it has one, and the limit. Counted in characters, as the column
// counts them (a pair of surrogates is one).
void conferirTexto(const ColunaTexto& t, const QVariant& valor, const QVariant& item)
{
    if (valor.isNull() || valor.typeId() != QMetaType::QString || valor.toString().size() <= t.limite)
        return;
    const QString campo = t.campo ? QString::fromUtf8(t.campo) : QString::fromLatin1(t.coluna);
    const QString doItem =
        item.isValid() && !item.isNull() ? QStringLiteral(" do item %1").arg(item.toString()) : QString();
    zel::texto::ConferirLimiteDeTexto(valor.toString(), t.limite, campo + doItem);
}

// The insert of one table binding every column of its list: the statement and each column's place
// made once, so a row costs one look-up per value given instead of a case-blind scan of the list.
class Insercao {
public:
    Insercao(const QString& tabela, const QStringList& colunas, const std::vector<ColunaTexto>& textos = {})
        : tabela_(tabela), colunas_(int(colunas.size())), textos_(colunas.size(), nullptr)
    {
        QStringList holders;
        for (int i = 0; i < colunas_; ++i) {
            posicao_.insert(colunas[i], i);
            posicao_.insert(colunas[i].toUpper(), i);
            holders << QStringLiteral("?");
            for (const ColunaTexto& t : textos)
                if (colunas[i].compare(QLatin1String(t.coluna), Qt::CaseInsensitive) == 0)
                    textos_[size_t(i)] = &t;
        }
        sql_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(tabela, colunas.join(QStringLiteral(", ")), holders.join(QStringLiteral(", ")));
    }

    // Names are matched without regard to case; a name outside the list is refused. Of two names
    // that differ only in case the first in the map's order is taken.
    void inserir(const QVariantMap& valores, Connection& c) const
    {
        Query::executePrepared(sql_, parametros(valores), c);
    }

    // Many rows, in statements of a few sizes (kept prepared on the session like the one-row one):
    // 100, 50, 20 and 10 rows, then what is left under ten in one statement of its size, so a note
    // of up to a hundred items costs at most four round trips, and the session keeps at most 13
    // texts of a table.
    void inserir(const QList<QVariantMap>& linhas, Connection& c) const
    {
        qsizetype feitas = 0;
        const auto escrever = [&](int tamanho) {
            QVariantList params;
            params.reserve(qsizetype(tamanho) * colunas_);
            for (int r = 0; r < tamanho; ++r)
                params += parametros(linhas[feitas + r]);
            Query::executePrepared(tamanho == 1 ? sql_ : sqlDeLinhas(tamanho), params, c);
            feitas += tamanho;
        };
        for (const int tamanho : {100, 50, 20, 10})
            while (linhas.size() - feitas >= tamanho)
                escrever(tamanho);
        if (linhas.size() > feitas)
            escrever(int(linhas.size() - feitas));
    }

private:
    QString sqlDeLinhas(int linhas) const
    {
        auto it = sqlLinhas_.find(linhas);
        if (it == sqlLinhas_.end()) {
            const QString valores = sql_.mid(sql_.indexOf(QStringLiteral(" VALUES ")) + 8);
            QStringList todas;
            for (int r = 0; r < linhas; ++r)
                todas << valores;
            it = sqlLinhas_.insert(linhas, sql_.left(sql_.indexOf(QStringLiteral(" VALUES ")) + 8) +
                                               todas.join(QStringLiteral(", ")));
        }
        return *it;
    }

    QVariantList parametros(const QVariantMap& valores) const
    {
        QVariantList params(colunas_);
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
            auto p = posicao_.constFind(it.key());
            if (p == posicao_.cend())
                p = posicao_.constFind(it.key().toUpper());
            if (p == posicao_.cend())
                throw zel::db::DbError(QStringLiteral("Unknown column '%1' in '%2'").arg(it.key(), tabela_));
            if (!params[*p].isValid())
                params[*p] = it.value();
        }
        for (QVariant& v : params)
            if (!v.isValid())
                v = QVariant(QMetaType::fromType<QString>());
        conferirTextos(params);
        return params;
    }

    // A text longer than its column, refused before the statement goes (the server would refuse it
    // in its own words, naming the column only).
    void conferirTextos(const QVariantList& params) const
    {
        const auto item = posicao_.constFind(QStringLiteral("NFI_NITEM"));
        for (int i = 0; i < colunas_; ++i)
            if (const ColunaTexto* t = textos_[size_t(i)])
                conferirTexto(*t, params[i], item != posicao_.cend() ? params[*item] : QVariant());
    }

    QString tabela_, sql_;
    mutable QHash<int, QString> sqlLinhas_;   // the statement of that many rows
    int colunas_;
    QHash<QString, int> posicao_;
    std::vector<const ColunaTexto*> textos_; // by column: its size when it holds text
};

[[noreturn]] void avisarEAbortar(const QString& texto)
{
    zel::ui::Dialogs::instance().warning(texto);
    throw zel::ui::SilentAbort();
}

} // namespace

// ---------------------------------------------------------------------------------------------

TDMManutencaoFiscal::TDMManutencaoFiscal(QObject* parent) : QObject(parent)
{
    // The note with its display columns; a note whose participant is missing is not found. A CFOP
    // without a row of its own (a supplier's kept by the import) leaves only its description empty.
    cdsNotaFiscal = cadeia(
        this,
        QStringLiteral(
            "SELECT N.*, C.CFO_DESCRICAO, P.nome AS NOME, T.NOME AS NOME_TRANSPORTADORA, "
            "CT.CFO_DESCRICAO AS CFOP_TRANS, V.nome AS NOME_VENDEDOR FROM NOTA_FISCAL N "
            "LEFT JOIN CFOP C ON C.CFO_ID = N.NFE_CFOP "
            "INNER JOIN clientes_fornecedores_colaboradores P ON P.id = N.NFE_PRT_ID "
            "LEFT JOIN transportadoras T ON T.codigo = N.NFE_TRANSP_PRT_ID "
            "LEFT JOIN CFOP CT ON CT.CFO_ID = N.NFE_RETTRANSP_CFOP "
            "LEFT JOIN clientes_fornecedores_colaboradores V ON V.id = N.NFE_VENDEDOR_PRT_ID "
            "WHERE N.NFE_ID = :NFE_ID"),
        QStringLiteral("NOTA_FISCAL"), QStringLiteral("NFE_ID"));
    cdsNotaFiscal->setParam(QStringLiteral("NFE_ID"), -1);
    for (const auto& t : kTotaisICMS)
        cdsNotaFiscal->addField(QString::fromLatin1(t.campo), FieldType::Float, 0, QString::fromUtf8(t.rotulo));
    for (const auto& t : kTotaisISSQN)
        cdsNotaFiscal->addField(QString::fromLatin1(t.campo), FieldType::Float, 0, QString::fromUtf8(t.rotulo));
    cdsNotaFiscal->afterInsert = [this](DataSet& d) { cdsNotaFiscalAfterInsert(d); };
    cdsNotaFiscal->beforePost = [this](DataSet& d) { cdsNotaFiscalBeforePost(d); };
    cdsNotaFiscal->onCalcFields = [this](DataSet& d) { cdsNotaFiscalCalcFields(d); };

    cdsNotaFiscalItem = cadeia(this,
                               QStringLiteral("SELECT I.*, %1 FROM NOTA_FISCAL_ITEM I "
                                              "INNER JOIN MATERIA_PRIMA M ON M.id = I.NFI_PRD_ID WHERE I.NFI_ID = :NFI_ID")
                                   .arg(ColunasProdutoDoItem()),
                               QStringLiteral("NOTA_FISCAL_ITEM"), QStringLiteral("NFI_ID"));
    cdsNotaFiscalItem->setParam(QStringLiteral("NFI_ID"), -1);
    // A new item's key is taken by its own insert, inside the save's unit.
    cdsNotaFiscalItem->setSequenceKey(QStringLiteral("NFI_ID"), QStringLiteral("gen_nota_fiscal_item_id"));
    cdsNotaFiscalItem->addField(QStringLiteral("NFI_VALOR_CALCULADO_TOTAL"), FieldType::Float);
    cdsNotaFiscalItem->afterInsert = [this](DataSet& d) { cdsNotaFiscalItemAfterInsert(d); };
    cdsNotaFiscalItem->beforePost = [this](DataSet& d) { cdsNotaFiscalItemBeforePost(d); };
    cdsNotaFiscalItem->onCalcFields = [this](DataSet& d) { cdsNotaFiscalItemCalcFields(d); };

    cdsNotaFiscalItemGrade = new DataSet(this);
    cdsNotaFiscalItemGrade->addField(QStringLiteral("Linha"), FieldType::Integer);
    cdsNotaFiscalItemGrade->addField(QStringLiteral("Coluna"), FieldType::Integer);
    cdsNotaFiscalItemGrade->addField(QStringLiteral("Quantidade"), FieldType::Float);
    cdsNotaFiscalItemGrade->createDataSet();

    // Satellites.
    cdsNotaFiscalDI = cadeia(this, QStringLiteral("SELECT * FROM NOTA_FISCAL_DI WHERE NFD_NFI_ID = :NFD_NFI_ID"),
                             QStringLiteral("NOTA_FISCAL_DI"), QStringLiteral("NFD_ID"));
    cdsNotaFiscalDI->setParam(QStringLiteral("NFD_NFI_ID"), -1);
    cdsNotaFiscalDI->afterInsert = [this](DataSet& d) {
        chaveDaSequencia(d, QStringLiteral("NFD_ID"), QStringLiteral("gen_nota_fiscal_di_id"));
        const QVariant item = itemAtual();
        if (!item.isNull())
            d.setValue(QStringLiteral("NFD_NFI_ID"), item);
    };
    cdsNotaFiscalAdicao =
        cadeia(this, QStringLiteral("SELECT * FROM NOTA_FISCAL_ADICAO WHERE NFA_NFD_ID = :NFA_NFD_ID"),
               QStringLiteral("NOTA_FISCAL_ADICAO"), QStringLiteral("NFA_ID"));
    cdsNotaFiscalAdicao->setParam(QStringLiteral("NFA_NFD_ID"), -1);
    cdsNotaFiscalAdicao->afterInsert = [](DataSet& d) {
        chaveDaSequencia(d, QStringLiteral("NFA_ID"), QStringLiteral("gen_nota_fiscal_adicao_id"));
    };
    cdsNotaFiscalExportacao =
        cadeia(this, QStringLiteral("SELECT * FROM NOTA_FISCAL_EXPORTACAO WHERE NFX_NFI_ID = :NFI_ID"),
               QStringLiteral("NOTA_FISCAL_EXPORTACAO"), QStringLiteral("NFX_ID"));
    cdsNotaFiscalExportacao->setParam(QStringLiteral("NFI_ID"), -1);
    cdsNotaFiscalExportacao->afterInsert = [this](DataSet& d) {
        d.setValue(QStringLiteral("NFX_NFI_ID"), itemAtual());
        chaveDaSequencia(d, QStringLiteral("NFX_ID"), QStringLiteral("gen_nota_fiscal_exportacao_id"));
    };
    cdsNotaFiscalLote = cadeia(this, QStringLiteral("SELECT * FROM NOTA_FISCAL_LOTE WHERE NFL_NFI_ID = :NFL_NFI_ID"),
                               QStringLiteral("NOTA_FISCAL_LOTE"), QStringLiteral("NFL_ID"));
    cdsNotaFiscalLote->setAutoIncField(QStringLiteral("NFL_ID"));
    cdsNotaFiscalLote->setParam(QStringLiteral("NFL_NFI_ID"), -1);
    cdsNotaFiscalLote->afterInsert = [this](DataSet& d) { d.setValue(QStringLiteral("NFL_NFI_ID"), itemAtual()); };
    cdsNotaFiscalReferencia =
        cadeia(this, QStringLiteral("SELECT * FROM NOTA_FISCAL_REFERENCIADA WHERE NFR_NFE_ID = :NFR_NFE_ID"),
               QStringLiteral("NOTA_FISCAL_REFERENCIADA"), QStringLiteral("NFR_ID"));
    cdsNotaFiscalReferencia->setParam(QStringLiteral("NFR_NFE_ID"), -1);
    cdsNotaFiscalReferencia->afterInsert = [](DataSet& d) {
        chaveDaSequencia(d, QStringLiteral("NFR_ID"), QString::fromLatin1(kSequenciaReferenciada));
    };
    cdsNotaFiscalLacre = cadeia(this, QStringLiteral("SELECT * FROM NOTA_FISCAL_LACRE WHERE NFL_NFE_ID = :NFL_NFE_ID"),
                                QStringLiteral("NOTA_FISCAL_LACRE"), QStringLiteral("NFL_ID"));
    cdsNotaFiscalLacre->setParam(QStringLiteral("NFL_NFE_ID"), -1);
    cdsNotaFiscalLacre->afterInsert = [this](DataSet& d) {
        const QVariant nota = notaAtual();
        if (!nota.isNull())
            d.setValue(QStringLiteral("NFL_NFE_ID"), nota);
        chaveDaSequencia(d, QStringLiteral("NFL_ID"), QStringLiteral("gen_nota_fiscal_lacre_id"));
    };
    cdsNotaFiscalProcesso =
        cadeia(this, QStringLiteral("SELECT * FROM NOTA_FISCAL_PROCESSO WHERE NFP_NFE_ID = :NFP_NFE_ID"),
               QStringLiteral("NOTA_FISCAL_PROCESSO"), QStringLiteral("NFP_ID"));
    cdsNotaFiscalProcesso->setParam(QStringLiteral("NFP_NFE_ID"), -1);
    cdsNotaFiscalProcesso->afterInsert = [](DataSet& d) {
        chaveDaSequencia(d, QStringLiteral("NFP_ID"), QString::fromLatin1(kSequenciaReferenciada));
    };
    cdsCartaCorrecao = cadeia(this, QStringLiteral("SELECT * FROM NOTA_FISCAL_CARTA_CORRECAO WHERE NCC_ID = :NCC_ID"),
                              QStringLiteral("NOTA_FISCAL_CARTA_CORRECAO"), QStringLiteral("NCC_ID"));
    cdsCartaCorrecao->setParam(QStringLiteral("NCC_ID"), -1);
    cdsCartaCorrecao->afterInsert = [this](DataSet& d) {
        d.setValue(QStringLiteral("NCC_STATUS"), QStringLiteral("A"));
        d.setValue(QStringLiteral("NCC_NFE_ID"), CodigoNotaFiscalCartaCorrecao);
        d.setValue(QStringLiteral("NCC_DATA"), QDate::currentDate());
        d.setValue(QStringLiteral("NCC_SEQUENCIA"), GetProximaSequenciaCartaCorrecao(CodigoNotaFiscalCartaCorrecao));
        chaveDaSequencia(d, QStringLiteral("NCC_ID"), QStringLiteral("gen_nota_fiscal_carta_correcao_"));
    };
    // Two letters written at once for one note: the later takes the next sequence under the lock.
    cdsCartaCorrecao->beforePost = [this](DataSet& d) {
        if (d.state() != DataSet::State::Insert || d.field(QStringLiteral("NCC_NFE_ID")).isNull())
            return;
        Connection& c = d.connection();
        if (!c.inTransaction())
            return;
        const int nota = d.field(QStringLiteral("NCC_NFE_ID")).asInteger();
        const QVariant usada = Query::scalar(
            QStringLiteral("SELECT NCC_ID FROM NOTA_FISCAL_CARTA_CORRECAO WHERE NCC_NFE_ID = :N AND NCC_SEQUENCIA = :S "
                           "FOR UPDATE"),
            {{QStringLiteral("N"), nota}, {QStringLiteral("S"), d.value(QStringLiteral("NCC_SEQUENCIA"))}}, c);
        if (usada.isValid() || d.field(QStringLiteral("NCC_SEQUENCIA")).isNull())
            d.setValue(QStringLiteral("NCC_SEQUENCIA"), ReservarSequenciaCartaCorrecao(nota, c));
    };

    rotular(cdsNotaFiscal, kRotulos_cdsNotaFiscal);
    rotular(cdsNotaFiscalItem, kRotulos_cdsNotaFiscalItem);
    rotular(cdsNotaFiscalDI, kRotulos_cdsNotaFiscalDI);
    rotular(cdsNotaFiscalAdicao, kRotulos_cdsNotaFiscalAdicao);
    rotular(cdsNotaFiscalExportacao, kRotulos_cdsNotaFiscalExportacao);
    rotular(cdsNotaFiscalLote, kRotulos_cdsNotaFiscalLote);
    rotular(cdsNotaFiscalReferencia, kRotulos_cdsNotaFiscalReferencia);

    criarDatasetsFinanceiros();

    cdsEstado = new DataSet(this);
    cdsEstado->addField(QStringLiteral("Codigo"), FieldType::Integer);
    cdsEstado->addField(QStringLiteral("Descricao"), FieldType::String, 2);
    cdsEstado->createDataSet();
    CarregarEstados(*cdsEstado);
}

TDMManutencaoFiscal::~TDMManutencaoFiscal() = default;

Connection& TDMManutencaoFiscal::conexao() const
{
    return Connection::shared();
}

QVariant TDMManutencaoFiscal::notaAtual() const
{
    if (!cdsNotaFiscal->active() || (cdsNotaFiscal->isEmpty() && !cdsNotaFiscal->editing()))
        return {};
    return cdsNotaFiscal->value(QStringLiteral("NFE_ID"));
}

QVariant TDMManutencaoFiscal::itemAtual() const
{
    if (!cdsNotaFiscalItem->active() || (cdsNotaFiscalItem->isEmpty() && !cdsNotaFiscalItem->editing()))
        return {};
    return cdsNotaFiscalItem->value(QStringLiteral("NFI_ID"));
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::abrir(const QString& sql, const QVariantMap& params) const
{
    return zel::db::AbrirConsulta(sql, params, &conexao());
}

QVariant TDMManutencaoFiscal::escalar(const QString& sql, const QVariantMap& params) const
{
    return Query::scalar(sql, params, conexao());
}

// --- the note -----------------------------------------------------------------------------

void TDMManutencaoFiscal::cdsNotaFiscalAfterInsert(DataSet& ds)
{
    ds.setValue(QStringLiteral("NFE_STATUS"), QStringLiteral("A"));
    for (const char* c : {"NFE_POSSUI_RETENCAO", "NFE_RETTRANSP_VSERV_POSSUI", "NFE_VOL_POSSUI", "NFE_ENVIO_DPEC",
                          "NFE_ENT_ENDERECO", "NFE_RET_ENDERECO"})
        ds.setValue(QString::fromLatin1(c), QStringLiteral("N"));
    ds.setValue(QStringLiteral("NFE_DEMI"), QDate::currentDate());
    ds.setValue(QStringLiteral("NFE_HEMI"), QDateTime::currentDateTime());
    ds.setValue(QStringLiteral("NFE_TIPO_CADASTRO"), QStringLiteral("M"));
    ds.setValue(QStringLiteral("NFE_EXTEPORANEA"), QStringLiteral("N"));
    ds.setValue(QStringLiteral("NFE_CONSUMO_C500"), QStringLiteral("N"));

    auto p = GetParametros();
    if (p->isEmpty())
        return;
    static const char* const inteiros[][2] = {
        {"NFE_CFOP", "PNF_CFOP"},         {"NFE_INDPAG", "PNF_INDPAG"},     {"NFE_TPNF", "PNF_TPNF"},
        {"NFE_TPEMIS", "PNF_TPEMIS"},     {"NFE_FINNFE", "PNF_FINNFE"},     {"NFE_IDDEST", "PNF_IDDEST"},
        {"NFE_INDFINAL", "PNF_INDFINAL"}, {"NFE_INDPRES", "PNF_INDPRES"}, {"NFE_TRANSP_MODFRETE", "PNF_TRANSP_MODFRETE"}};
    ds.setValue(QStringLiteral("NFE_MOD"), p->field(QStringLiteral("PNF_MOD")).asString());
    ds.setValue(QStringLiteral("NFE_SERIE"), p->field(QStringLiteral("PNF_SERIE")).asString());
    // Empty integer parameters arrive as 0.
    for (const auto& par : inteiros)
        ds.setValue(QString::fromLatin1(par[0]), p->field(QString::fromLatin1(par[1])).asInteger());
}

void TDMManutencaoFiscal::cdsNotaFiscalBeforePost(DataSet& ds)
{
    if (ds.field(QStringLiteral("NFE_DATA_REGISTRO")).isNull())
        ds.setValue(QStringLiteral("NFE_DATA_REGISTRO"), ds.value(QStringLiteral("NFE_DEMI")));
    // From the notes' counter as the header save takes it (moved past ids stored without it).
    if (ds.field(QStringLiteral("NFE_ID")).isNull()) {
        Connection& c = ds.connection();
        ds.setValue(QStringLiteral("NFE_ID"), zel::db::unit(c, [&] {
                        return TUtil::ProximoCodigo(c, QStringLiteral("GEN_NOTA_FISCAL_ID"), QStringLiteral("NOTA_FISCAL"),
                                                    QStringLiteral("NFE_ID"));
                    }));
    }
}

void TDMManutencaoFiscal::PreencherTotaisNotaFiscal(DataSet& ds, const zel::fiscal::TotaisNF& t)
{
    const auto preencher = [&](const auto& tabela) {
        for (const CampoTotal& c : tabela)
            ds.setValue(QString::fromLatin1(c.campo), (t.*c.total).ParaDouble());
    };
    preencher(kTotaisICMS);
    preencher(kTotaisISSQN);
}

void TDMManutencaoFiscal::cdsNotaFiscalCalcFields(DataSet& ds)
{
    const QVariant id = ds.value(QStringLiteral("NFE_ID"));
    const int nota = id.isNull() ? -1 : id.toInt();
    auto icms = GetTotalICMS(nota);
    for (const auto& t : kTotaisICMS) {
        const QString soma = QString::fromLatin1(t.soma);
        ds.setValue(QString::fromLatin1(t.campo), icms->isEmpty() ? 0.0 : valorOuZero(*icms, soma));
    }
    auto iss = GetTotalISSQN(nota);
    for (const auto& t : kTotaisISSQN) {
        const QString soma = QString::fromLatin1(t.soma);
        ds.setValue(QString::fromLatin1(t.campo), iss->isEmpty() ? 0.0 : valorOuZero(*iss, soma));
    }
}

// --- the item -----------------------------------------------------------------------------

double TDMManutencaoFiscal::ValorTotalItem(const DataSet& i)
{
    return zel::fiscal::ValoresItemNF::DaLinha(i).ValorNota().ParaDouble();
}

void TDMManutencaoFiscal::cdsNotaFiscalItemAfterInsert(DataSet& ds)
{
    ds.setValue(QStringLiteral("NFI_ATUALIZAR_ESTOQUE"), QStringLiteral("S"));
    const QVariant nota = notaAtual();
    const std::optional<int> conhecido = std::exchange(ProximoItemConhecido, std::nullopt);
    ds.setValue(QStringLiteral("NFI_NITEM"), conhecido ? *conhecido : GetProximoItemNotaFiscal(nota.isNull() ? -1 : nota.toInt()));
    ds.setValue(QStringLiteral("NFI_CALCULO_AUTOMATICO"), QStringLiteral("S"));
    ds.setValue(QStringLiteral("NFI_INDTOT"), 1);
}

void TDMManutencaoFiscal::cdsNotaFiscalItemBeforePost(DataSet& ds)
{
    // A supplier's note whose amounts the clerk changes is booked by its items from then on.
    DataSet& n = *cdsNotaFiscal;
    const zel::db::Field* escrito = n.active() && !n.isEmpty() ? n.findField(QStringLiteral("NFE_TOT_VNF")) : nullptr;
    if (escrito && !escrito->isNull() && !ds.field(QStringLiteral("NFI_NFE_ID")).isNull() &&
        n.value(QStringLiteral("NFE_ID")) == ds.value(QStringLiteral("NFI_NFE_ID")) &&
        zel::fiscal::ValoresDoItemMudaram(ds)) {
        Query::execute(QStringLiteral("UPDATE NOTA_FISCAL SET %1 WHERE NFE_ID = :ID").arg(zel::fiscal::SqlSemTotaisEscritos()),
                       {{QStringLiteral("ID"), ds.value(QStringLiteral("NFI_NFE_ID"))}}, ds.connection());
        zel::fiscal::SemTotaisEscritos(n);
    }
    // The number given at insert may have been taken by another user since: inside the save's
    // transaction the note is locked and the item takes the next free number.
    Connection& c = ds.connection();
    if (ds.state() != DataSet::State::Insert || ds.field(QStringLiteral("NFI_NFE_ID")).isNull() || !c.inTransaction())
        return;
    const QVariant semNumero(QMetaType::fromType<int>());
    QVariant chave = ds.value(QStringLiteral("NFI_ID"));
    // A key this call gave to a save that was then rolled back went back to its sequence with it:
    // the row takes a new one.
    if (!chave.isNull() && chaveDoItemNovo_.isValid() && chave == chaveDoItemNovo_)
        chave = semNumero;
    const QVariant numero = ds.field(QStringLiteral("NFI_NITEM")).isNull() ? semNumero : ds.value(QStringLiteral("NFI_NITEM"));
    // One call (zel_nota_fiscal_item_novo) locks the note, finds whichever other item holds the
    // number and then the next free one, reads the product's flags without locking the product,
    // takes the item's key and stores the grid rows given under it.
    const QVariantMap lida = Query::rowPrepared(
        QStringLiteral("CALL zel_nota_fiscal_item_novo(?, ?, ?, ?, ?)"),
        {ds.value(QStringLiteral("NFI_NFE_ID")), numero, chave, ds.value(QStringLiteral("NFI_PRD_ID")),
         GradeDoItemNovo && !GradeDoItemNovo->isEmpty() ? TextoDaGrade(*GradeDoItemNovo)
                                                        : QVariant(QMetaType::fromType<QString>())},
        c);
    const QVariant dada = lida.value(QStringLiteral("NFI_ID"));
    if (chave.isNull() && !dada.isNull()) {
        chaveDoItemNovo_ = dada.toInt();
        ds.setValue(QStringLiteral("NFI_ID"), chaveDoItemNovo_);
        // A unit rolled back takes the key back with it: the row being inserted holds none again.
        c.onUnitRollback([d = QPointer<DataSet>(&ds), k = chaveDoItemNovo_] {
            if (d && d->state() == DataSet::State::Insert && d->value(QStringLiteral("NFI_ID")) == k)
                d->setValue(QStringLiteral("NFI_ID"), QVariant(QMetaType::fromType<int>()));
        });
    }
    if (ProdutoDoItemNovoLido)
        ProdutoDoItemNovoLido(produtoGrade(lida));
    const QVariant livre = lida.value(QStringLiteral("NFI_NITEM"));
    if (!livre.isNull())
        ds.setValue(QStringLiteral("NFI_NITEM"), livre.toInt());
}

void TDMManutencaoFiscal::cdsNotaFiscalItemCalcFields(DataSet& ds)
{
    ds.setValue(QStringLiteral("NFI_VALOR_CALCULADO_TOTAL"), ValorTotalItem(ds));
}

// --- inserts outside the chains -------------------------------------------------------------

const QStringList& TDMManutencaoFiscal::ColunasNotaFiscalInserir()
{
    static const QStringList c = [] {
        static const char* const n[] = {
            "NFE_ID", "NFE_SERIE", "NFE_CFOP", "NFE_INDPAG", "NFE_MOD", "NFE_NNF", "NFE_DEMI", "NFE_DSAIENT",
            "NFE_HSAIENT", "NFE_TPNF", "NFE_CHAVE", "NFE_TPEMIS", "NFE_CDV", "NFE_FINNFE", "NFE_XJUST", "NFE_PRT_ID",
            "NFE_VRETPIS", "NFE_VRETCOFINS", "NFE_VRETCSLL", "NFE_VBCIRRF", "NFE_VIRRF", "NFE_VBCRETPREV",
            "NFE_VRETPREV", "NFE_TRANSP_MODFRETE", "NFE_TRANSP_PRT_ID", "NFE_RETTRANSP_VSERV", "NFE_RETTRANSP_VBCRET",
            "NFE_RETTRANSP_PICMSRET", "NFE_RETTRANSP_VICMSRET", "NFE_RETTRANSP_CFOP", "NFE_RETTRANSP_CMUNFG",
            "NFE_VEICTRANSP_PLACA", "NFE_VEICTRANSP_UF", "NFE_VEICTRANSP_RNTC", "NFE_REBOQUE_PLACA", "NFE_REBOQUE_UF",
            "NFE_REBOQUE_RNTC", "NFE_REBOQUE_VAGAO", "NFE_REBOQUE_BALSA", "NFE_VOL_QVOL", "NFE_VOL_ESP",
            "NFE_VOL_MARCA", "NFE_VOL_NVOL", "NFE_VOL_PESOL", "NFE_VOL_PESOB", "NFE_INFADFISCO", "NFE_NFCPL",
            "NFE_EXPORTA_UFEMBARQ", "NFE_EXPORTA_XLOCEMBARQ", "NFE_COMPRA_XNEMP", "NFE_COMPRA_XPED",
            "NFE_COMPRA_XCONT", "NFE_STATUS", "NFE_CRIADO_POR", "NFE_CRIADO_EM", "NFE_ALTERADO_POR",
            "NFE_ALTERADO_EM", "NFE_DHCONT", "NFE_HCONT", "NFE_IDDEST", "NFE_INDFINAL", "NFE_INDPRES", "NFE_DCOMPET",
            "NFE_CREGTRIB", "NFE_POSSUI_RETENCAO", "NFE_RETTRANSP_VSERV_POSSUI", "NFE_REBOQUE_POSSUI",
            "NFE_VOL_POSSUI", "NFE_CANCELAMENTO_PROTOCOLO", "NFE_FATURAMENTO_PROTOCOLO", "NFE_DENEGADO_PROTOCOLO",
            "NFE_ENVIO_DPEC", "NFE_DPEC_CRIADO_POR", "NFE_DPEC_CRIADO_EM", "NFE_DPEC_REGISTRO",
            "NFE_DPEC_DATA_REGISTRO", "NFE_ENT_ENDERECO", "NFE_RET_ENDERECO", "NFE_TIPO_CADASTRO",
            "NFE_DATA_REGISTRO", "NFE_EXTEPORANEA", "NFE_HEMI", "NFE_VENDEDOR_PRT_ID", "NFE_TROCO"};
        QStringList colunas = colunasDaTabela(n, int(sizeof n / sizeof *n));
        // The totals a supplier's note is booked at, as written in it.
        for (int t = 0; t < zel::fiscal::kQuantosTotaisEscritos; ++t)
            colunas << QLatin1String(zel::fiscal::kTotaisEscritos[t].coluna);
        return colunas;
    }();
    return c;
}

const QStringList& TDMManutencaoFiscal::ColunasNotaFiscalItemInserir()
{
    static const QStringList c = [] {
        static const char* const n[] = {
            "NFI_ID", "NFI_NFE_ID", "NFI_NITEM", "NFI_PRD_ID", "NFI_CEAN", "NFI_NCM", "NFI_EXTIPI", "NFI_CFOP",
            "NFI_UCOM", "NFI_QCOM", "NFI_VUNCOM", "NFI_VPROD", "NFI_CEANTRIB", "NFI_UTRIB", "NFI_QTRIB",
            "NFI_VUNTRIB", "NFI_VFRETE", "NFI_VSEG", "NFI_VDESC", "NFI_VOUTRO", "NFI_INDTOT", "NFI_INFADPROD",
            "NFI_XPED", "NFI_NITEMPED", "NFI_TIPO_ITEM", "NFI_TIPO_TRIBUTACAO", "NFI_CRT", "NFI_VTOTTRIB",
            "NFI_UNIDADE_CONVERSAO", "NFI_FATOR_CONVERSAO", "NFI_ATUALIZAR_ESTOQUE", "NFI_CALCULO_AUTOMATICO",
            "NFI_CEST", "NFI_NFCI", "NFI_VNI_ID", "NFI_SOI_ID", "NFI_COR", "NFI_TAMANHO", "NFI_CRIADO_POR", "NFI_CRIADO_EM",
            "NFI_ALTERADO_POR", "NFI_ALTERADO_EM",
            // ICMS
            "NFI_ICMS_ORIG", "NFI_ICMS_CST", "NFI_ICMS_CSOSN", "NFI_ICMS_MODBC", "NFI_ICMS_VBC", "NFI_ICMS_PREDBC",
            "NFI_ICMS_PICMS", "NFI_ICMS_VICMS", "NFI_ICMS_VICMSOP", "NFI_ICMS_PDIF", "NFI_ICMS_VICMSDIF",
            "NFI_ICMS_MODBCST", "NFI_ICMS_PMVAST", "NFI_ICMS_PREDBCST", "NFI_ICMS_VBCST", "NFI_ICMS_PICMSST",
            "NFI_ICMS_VICMSST", "NFI_ICMS_VBCSTRET", "NFI_ICMS_VICMSSTRET", "NFI_ICMS_PBCOP", "NFI_ICMS_UFST",
            "NFI_ICMS_VBCSTDEST", "NFI_ICMS_VICMSSTDEST", "NFI_ICMS_PCREDSN", "NFI_ICMS_VCREDICMSSN",
            "NFI_ICMS_VICMSDESON", "NFI_ICMS_MOTDESICMS", "NFI_ICMS_IPI_INCLUSO", "NFI_ICMS_PICMSAUXILIAR",
            "NFI_ICMS_DIFAL_VBCUFDEST", "NFI_ICMS_DIFAL_PFCPUFDEST", "NFI_ICMS_DIFAL_PICMSUFDEST",
            "NFI_ICMS_DIFAL_PICMSINTER", "NFI_ICMS_DIFAL_PICMSINTERPART", "NFI_ICMS_DIFAL_VFCPUFDEST",
            "NFI_ICMS_DIFAL_VICMSUFDEST", "NFI_ICMS_DIFAL_VICMSUFREMET", "NFI_ICMS_INDDEDUZDESON",
            "NFI_ICMS_VBCFCP", "NFI_ICMS_PFCP", "NFI_ICMS_VFCP", "NFI_ICMS_VBCFCPST", "NFI_ICMS_PFCPST",
            "NFI_ICMS_VFCPST", "NFI_ICMS_VBCFCPSTRET", "NFI_ICMS_PFCPSTRET", "NFI_ICMS_VFCPSTRET",
            "NFI_ICMS_QBCMONO", "NFI_ICMS_ADREMICMS", "NFI_ICMS_VICMSMONO", "NFI_ICMS_QBCMONORETEN",
            "NFI_ICMS_ADREMICMSRETEN", "NFI_ICMS_VICMSMONORETEN", "NFI_ICMS_PREDADREM", "NFI_ICMS_MOTREDADREM",
            "NFI_ICMS_VICMSMONOOP", "NFI_ICMS_VICMSMONODIF", "NFI_ICMS_QBCMONORET", "NFI_ICMS_ADREMICMSRET",
            "NFI_ICMS_VICMSMONORET",
            // IPI and import tax
            "NFI_IPI_CLENQ", "NFI_IPI_CNPJPROD", "NFI_IPI_CSELO", "NFI_IPI_QSELO", "NFI_IPI_CENQ", "NFI_IPI_CST",
            "NFI_IPI_TIPO_CALCULO", "NFI_IPI_VBC", "NFI_IPI_PIPI", "NFI_IPI_QUNID", "NFI_IPI_VUNID", "NFI_IPI_VIPI",
            "NFI_IPI_FRETE", "NFI_IPI_PDEVOL", "NFI_IPI_VIPIDEVOL", "NFI_IPI_VALOR_IPI_TOTAL", "NFI_II_VBC",
            "NFI_II_VDESPADU", "NFI_II_VII", "NFI_II_VIOF",
            // PIS and COFINS
            "NFI_PIS_CST", "NFI_COFINS_CST", "NFI_PIS_TIPO_CALCULO", "NFI_PISST_TIPO_CALCULO",
            "NFI_COFINS_TIPO_CALCULO", "NFI_COFINSST_TIPO_CALCULO", "NFI_PIS_VBC", "NFI_PISST_VBC", "NFI_COFINS_VBC",
            "NFI_COFINSST_VBC", "NFI_PIS_PPIS", "NFI_PISST_PPIS", "NFI_COFINS_PCOFINS", "NFI_COFINSST_PCOFINS",
            "NFI_PIS_QBCPROD", "NFI_PISST_QBCPROD", "NFI_COFINS_QBCPROD", "NFI_COFINSST_QBCPROD", "NFI_PIS_VALIQPROD",
            "NFI_PISST_VALIQPROD", "NFI_COFINS_VALIQPROD", "NFI_COFINSST_VALIQPROD", "NFI_PIS_VPIS", "NFI_PISST_VPIS",
            "NFI_COFINS_VCOFINS", "NFI_COFINSST_VCOFINS",
            // ISSQN
            "NFI_ISSQN_VBC", "NFI_ISSQN_VALIQ", "NFI_ISSQN_VISSQN", "NFI_ISSQN_CMUNFG", "NFI_ISSQN_CLISTSERV",
            "NFI_ISSQN_CSITTRIB", "NFI_ISSQN_VDEDUCAO", "NFI_ISSQN_VOUTRO", "NFI_ISSQN_VDESCINCOND",
            "NFI_ISSQN_VDESCCOND", "NFI_ISSQN_VISSRET", "NFI_ISSQN_CMUN", "NFI_ISSQN_CPAIS", "NFI_ISSQN_NPROCESSO",
            "NFI_ISSQN_INDINCENTIVO", "NFI_ISSQN_INDISS", "NFI_ISSQN_CSERVICO"};
        return colunasDaTabela(n, int(sizeof n / sizeof *n));
    }();
    return c;
}

QHash<QString, int> zel::fiscal::TamanhosTextosNotaFiscal(bool Itens)
{
    QHash<QString, int> r;
    for (const ColunaTexto& t : Itens ? TextosNotaFiscalItem() : TextosNotaFiscal())
        r.insert(QString::fromLatin1(t.coluna), t.limite);
    return r;
}

QHash<QString, int> zel::fiscal::TamanhosTextosDI()
{
    QHash<QString, int> r;
    for (const ColunaTexto& t : TextosNotaFiscalDI())
        r.insert(QString::fromLatin1(t.coluna), t.limite);
    return r;
}

void zel::fiscal::ConferirTextosDI(const QVariantMap& Valores, int Item)
{
    for (const ColunaTexto& t : TextosNotaFiscalDI())
        if (const auto v = Valores.constFind(QLatin1String(t.coluna)); v != Valores.cend())
            conferirTexto(t, *v, Item);
}

void TDMManutencaoFiscal::sqlNotaFiscalInserir(const QVariantMap& p, Connection& c)
{
    static const Insercao insercao(QStringLiteral("NOTA_FISCAL"), ColunasNotaFiscalInserir(), TextosNotaFiscal());
    insercao.inserir(p, c);
}

void TDMManutencaoFiscal::sqlNotaFiscalInserir(const QVariantMap& p)
{
    sqlNotaFiscalInserir(p, conexao());
}

namespace {

const Insercao& insercaoItem()
{
    static const Insercao insercao(QStringLiteral("NOTA_FISCAL_ITEM"), TDMManutencaoFiscal::ColunasNotaFiscalItemInserir(),
                                   TextosNotaFiscalItem());
    return insercao;
}

} // namespace

void TDMManutencaoFiscal::sqlNotaFiscalItemInserir(const QVariantMap& p, Connection& c)
{
    insercaoItem().inserir(p, c);
}

void zel::fiscal::InserirItensNotaFiscal(const QList<QVariantMap>& Itens, Connection& c)
{
    insercaoItem().inserir(Itens, c);
}

void TDMManutencaoFiscal::sqlNotaFiscalItemInserir(const QVariantMap& p)
{
    sqlNotaFiscalItemInserir(p, conexao());
}

// --- satellite writers ----------------------------------------------------------------------

QList<QVariantList> TDMManutencaoFiscal::LinhasDaGrade(const DataSet& cdsGrade)
{
    QList<QVariantList> linhas;
    for (int r = 0; r < cdsGrade.recordCount(); ++r)
        linhas << QVariantList{cdsGrade.valueAt(r, QStringLiteral("Linha")), cdsGrade.valueAt(r, QStringLiteral("Coluna")),
                               cdsGrade.valueAt(r, QStringLiteral("Quantidade"))};
    return linhas;
}

void TDMManutencaoFiscal::GravarNotaFiscalItemGrade(int Codigo, const DataSet& cdsGrade, bool ItemNovo)
{
    GravarLinhasDaGrade(conexao(), Codigo, LinhasDaGrade(cdsGrade), ItemNovo);
}

QString TDMManutencaoFiscal::ColunasProdutoDoItem(const QString& item, const QString& produto)
{
    // The grid rows as the JSON text TextoDaGrade writes, read in the order the item's index keeps
    // them, as GetNotaFiscalItemGrade reads them; the server writes each quantity at the fewest
    // digits that read back to the same double.
    return QStringLiteral("%2.codigo AS CODIGO, %2.nome AS NOME, %2.PTR_UTILIZAR_GRADE, %2.PTR_GRD_ID, "
                          "%2.ptr_produto_tabela AS PTR_PRODUTO_TABELA, (SELECT JSON_ARRAYAGG(JSON_ARRAY(G.NIG_GRL_LINHA_ID, "
                          "G.NIG_GRL_COLUNA_ID, G.NIG_QUANTIDADE)) FROM NOTA_FISCAL_ITEM_GRADE G "
                          "WHERE G.NIG_NFI_ID = %1.NFI_ID) AS GRADE_LINHAS")
        .arg(item, produto);
}

QList<QVariantList> TDMManutencaoFiscal::LinhasDaGradeLidas(const QVariant& GradeLinhas)
{
    QList<QVariantList> linhas;
    if (GradeLinhas.isNull())
        return linhas;
    const QJsonArray todas = QJsonDocument::fromJson(GradeLinhas.toString().toUtf8()).array();
    for (const QJsonValue& l : todas) {
        const QJsonArray a = l.toArray();
        QVariantList linha;
        for (int i = 0; i < 3; ++i)
            linha << (a.at(i).isNull() ? QVariant() : a.at(i).toVariant());
        linhas << linha;
    }
    return linhas;
}

QString TDMManutencaoFiscal::TextoDaGrade(const QList<QVariantList>& linhas)
{
    // Numbers only: ids as integers, the quantity as the double it is (written at the fewest
    // digits that read back to the same double).
    QJsonArray todas;
    for (const QVariantList& l : linhas) {
        QJsonArray linha;
        for (int i = 0; i < 3; ++i) {
            const QVariant v = l.value(i);
            if (v.isNull() || !v.isValid())
                linha.append(QJsonValue::Null);
            else if (i < 2)
                linha.append(v.toLongLong());
            else
                linha.append(v.toDouble());
        }
        todas.append(linha);
    }
    return QString::fromUtf8(QJsonDocument(todas).toJson(QJsonDocument::Compact));
}

void TDMManutencaoFiscal::GravarLinhasDaGrade(Connection& c, int Codigo, const QList<QVariantList>& linhas, bool ItemNovo)
{
    if (ItemNovo && linhas.isEmpty())
        return;
    const QVariant texto = linhas.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(TextoDaGrade(linhas));
    const auto gravar = [&] {
        Query::executePrepared(QStringLiteral("CALL zel_nota_fiscal_item_grade(?, ?, ?)"), {Codigo, texto, !ItemNovo}, c);
    };
    // The caller's transaction undoes a delete whose insert failed: no savepoint of its own. Alone,
    // a delete followed by an insert is a unit of its own; either by itself is one statement.
    if (c.inTransaction())
        gravar();
    else
        zel::db::runUnit(c, gravar,
                         ItemNovo || linhas.isEmpty() ? zel::db::UnitKind::SingleStatement : zel::db::UnitKind::Transaction);
}

TDMManutencaoFiscal::ProdutoGrade TDMManutencaoFiscal::GravarGradeConferida(int Codigo, int Produto,
                                                                            const std::optional<QList<QVariantList>>& linhas)
{
    return produtoGrade(Query::rowPrepared(
        QStringLiteral("CALL zel_nota_fiscal_item_grade_conferida(?, ?, ?)"),
        {Codigo, Produto, linhas ? QVariant(TextoDaGrade(*linhas)) : QVariant(QMetaType::fromType<QString>())},
        conexao()));
}

void TDMManutencaoFiscal::InserirNotaFiscalItemLote(int CodigoNotaFiscalItem, const QString& Lote, double Quantidade,
                                                    const QDateTime& DataVencimento, const QDateTime& DataFabricacao,
                                                    double Preco)
{
    Connection& c = conexao();
    const QVariant semData(QMetaType::fromType<QDateTime>());
    try {
        Query::executePrepared(
            QStringLiteral("INSERT INTO NOTA_FISCAL_LOTE (NFL_NFI_ID, NFL_LOTE, NFL_QUANTIDADE, NFL_DATA_VENCIMENTO, "
                           "NFL_DATA_FABRICACAO, NFL_PRECO_MAXIMO) VALUES (?, ?, ?, ?, ?, ?)"),
            {CodigoNotaFiscalItem, Lote, Quantidade, DataVencimento.isValid() ? QVariant(DataVencimento) : semData,
             DataFabricacao.isValid() ? QVariant(DataFabricacao) : semData,
             Preco > 0 ? QVariant(Preco) : QVariant(QMetaType::fromType<double>())},
            c);
    } catch (const std::exception& e) {
        if (zel::db::ehRepetidoPelaUnidade(c, e))
            throw;
        avisarEAbortar(QStringLiteral("Não foi possível inserir o Lote na Nota Fiscal. Motivo: ") +
                       QString::fromUtf8(e.what()));
    }
}

void TDMManutencaoFiscal::InserirMedicamentos(const TProd& Prod, int CodigoItemNF)
{
    // From layout 4.00 a batch is a rastro group (number, quantity, dates) and the medicine group
    // keeps the ANVISA code and the maximum price alone: a med without a batch number makes no
    // batch row (an empty batch of quantity 0 would be posted to stock in place of the note's).
    const double precoMaximo = Prod.med.Count() > 0 ? double(Prod.med[0].vPMC) : 0;
    for (int i = 0; i < Prod.rastro.Count(); ++i) {
        const TrastroCollectionItem& r = Prod.rastro[i];
        InserirNotaFiscalItemLote(CodigoItemNF, r.nLote, double(r.qLote), r.dVal, r.dFab, precoMaximo);
    }
    for (int i = 0; i < Prod.med.Count(); ++i) {
        const TmedCollectionItem& m = Prod.med[i];
        if (!m.nLote.trimmed().isEmpty())
            InserirNotaFiscalItemLote(CodigoItemNF, m.nLote, double(m.qLote), m.dVal, m.dFab, double(m.vPMC));
    }
}

// --- lookups --------------------------------------------------------------------------------

void TDMManutencaoFiscal::CarregarEstados(DataSet& ds)
{
    for (const auto& e : kEstados) {
        ds.append();
        ds.setValue(QStringLiteral("Codigo"), e.codigo);
        ds.setValue(QStringLiteral("Descricao"), QString::fromLatin1(e.sigla));
        ds.post();
    }
}

int TDMManutencaoFiscal::GetCodigoEstado(const QString& Sigla) const
{
    const QString s = Sigla.trimmed().toUpper();
    for (int r = 0; r < cdsEstado->recordCount(); ++r)
        if (cdsEstado->valueAt(r, QStringLiteral("Descricao")).toString() == s)
            return cdsEstado->valueAt(r, QStringLiteral("Codigo")).toInt();
    return -1;
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetEmpresa()
{
    return abrir(QStringLiteral("SELECT * FROM V_EMPRESA"));
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetNotaFiscal(int CodigoNotaFiscal)
{
    return abrir(QStringLiteral("SELECT * FROM NOTA_FISCAL N INNER JOIN PARTICIPANTE P ON P.PRT_ID = N.NFE_PRT_ID "
                                "WHERE N.NFE_ID = :NFE_ID"),
                 {{QStringLiteral("NFE_ID"), CodigoNotaFiscal}});
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetParticipante(int CodigoParticipante)
{
    return abrir(QStringLiteral("SELECT * FROM PARTICIPANTE WHERE PRT_ID = :PRT_ID"),
                 {{QStringLiteral("PRT_ID"), CodigoParticipante}});
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetTransportadora(int CodigoTransportadora)
{
    return abrir(QStringLiteral("SELECT T.*, T.razaosocial AS PRT_FANTASIA, T.cgccpf AS PRT_CNPJ_CPF, "
                                "T.insc_estadual AS PRT_IE, T.endereco AS PRT_LOGRADOURO, C.nome AS PRT_MUNICIPIO, "
                                "E.uf AS PRT_ESTADO FROM transportadoras T "
                                "LEFT JOIN cidades C ON C.id = T.id_municipio LEFT JOIN estados E ON E.id = C.id_estado "
                                "WHERE T.codigo = :PRT_ID"),
                 {{QStringLiteral("PRT_ID"), CodigoTransportadora}});
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetProduto(int Codigo)
{
    return abrir(QStringLiteral("SELECT * FROM MATERIA_PRIMA WHERE ID = :PTR_ID"), {{QStringLiteral("PTR_ID"), Codigo}});
}

TDMManutencaoFiscal::ProdutoGrade TDMManutencaoFiscal::GetProdutoGrade(int Codigo)
{
    // Read on every save of an item: kept prepared, one round trip.
    return produtoGrade(Query::rowPrepared(
        QStringLiteral("SELECT PTR_UTILIZAR_GRADE, controlar_lote, PTR_GRD_ID FROM MATERIA_PRIMA WHERE ID = ?"),
        {Codigo}, conexao()));
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetParametros()
{
    return abrir(QStringLiteral("SELECT * FROM PARAMETRO_NOTA_FISCAL ORDER BY PNF_ID"));
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetTotalICMS(int Codigo)
{
    // A supplier's note kept at its written totals shows them.
    return abrir(QStringLiteral("SELECT %1 FROM NOTA_FISCAL N LEFT JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID "
                                "WHERE N.NFE_ID = :CODIGO")
                     .arg(zel::fiscal::SqlTotaisICMS(QStringLiteral("I"), QStringLiteral("N"))),
                 {{QStringLiteral("CODIGO"), Codigo}});
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetTotalISSQN(int Codigo)
{
    QStringList somas;
    // vServ: the services that make up the total (indTot 1). A supplier's note kept at its written
    // totals shows them, as GetTotalICMS does.
    for (const CampoTotal& t : kTotaisISSQN) {
        const QString c = QLatin1String(t.soma);
        const QString valor = c == QLatin1String("NFI_VPROD") ? zel::fiscal::SqlValorMercadorias() : zel::fiscal::SqlValorItem(c);
        // (the name the written figure of that total is kept under: the services' product, PIS and
        // COFINS have their own, apart from ICMSTot's)
        QString escrito = c;
        for (int k = 0; k < zel::fiscal::kQuantosTotaisEscritos; ++k)
            if (zel::fiscal::kTotaisEscritos[k].total == t.total)
                escrito = QLatin1String(zel::fiscal::kTotaisEscritos[k].soma);
        somas << QStringLiteral("%1 AS %2").arg(zel::fiscal::SqlSomaNota(valor, escrito), c);
    }
    return abrir(QStringLiteral("SELECT %1 FROM NOTA_FISCAL N LEFT JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID "
                                "AND I.NFI_TIPO_TRIBUTACAO = 1 WHERE N.NFE_ID = :CODIGO")
                     .arg(somas.join(QStringLiteral(", "))),
                 {{QStringLiteral("CODIGO"), Codigo}});
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetTotalNFE(int Codigo)
{
    QStringList somas;
    // A supplier's note kept at its written totals shows them.
    somas << QStringLiteral("%1 AS VALOR_TOTAL").arg(zel::fiscal::SqlTotalNota());
    for (const char* c : {"NFI_VDESC", "NFI_ICMS_VBC", "NFI_ICMS_VICMS", "NFI_IPI_VIPI", "NFI_ICMS_VICMSST",
                          "NFI_VFRETE", "NFI_VSEG"})
        somas << QStringLiteral("COALESCE(%1, 0) AS %2")
                     .arg(zel::fiscal::SqlSomaNota(zel::fiscal::SqlValorItem(QLatin1String(c)), QLatin1String(c)),
                          QLatin1String(c));
    return abrir(QStringLiteral("SELECT %1 FROM NOTA_FISCAL N LEFT JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID "
                                "WHERE N.NFE_ID = :CODIGO")
                     .arg(somas.join(QStringLiteral(", "))),
                 {{QStringLiteral("CODIGO"), Codigo}});
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetFinanceiroNFE(int Codigo)
{
    return abrir(QStringLiteral("SELECT COALESCE(SUM(P.valor), 0) AS VALOR FROM contas_pagar_receber_parcelas P "
                                "INNER JOIN contas_pagar_receber C ON C.id = P.id_contas_pagar_receber "
                                "WHERE C.CPR_NFE_ID = :CODIGO"),
                 {{QStringLiteral("CODIGO"), Codigo}});
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetFinanceiroNFEDuplicatas(int CodigoNF)
{
    return abrir(QStringLiteral("SELECT P.numero, P.vencimento, COALESCE(P.valor, 0) AS VALOR "
                                "FROM contas_pagar_receber_parcelas P "
                                "INNER JOIN contas_pagar_receber C ON C.id = P.id_contas_pagar_receber "
                                "WHERE C.CPR_NFE_ID = :CODIGO ORDER BY P.numero"),
                 {{QStringLiteral("CODIGO"), CodigoNF}});
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetFinanceiroNFEProcesso(int CodigoNF)
{
    return abrir(QStringLiteral("SELECT * FROM NOTA_FISCAL_PROCESSO WHERE NFP_NFE_ID = :CODIGO"),
                 {{QStringLiteral("CODIGO"), CodigoNF}});
}

int TDMManutencaoFiscal::GetCRT()
{
    // A company without a regime counts as Simples Nacional, as one without a row does.
    const QVariant v = Query::scalarPrepared(QStringLiteral("SELECT EMP_CRT FROM V_EMPRESA LIMIT 1"), {}, conexao());
    return !v.isValid() || v.isNull() ? 1 : v.toInt();
}

QString TDMManutencaoFiscal::GetEmpresaCNPJ()
{
    // Kept prepared: every import asks it.
    const QVariant v = Query::scalarPrepared(QStringLiteral("SELECT EMP_CNPJ FROM V_EMPRESA LIMIT 1"), {}, conexao());
    return v.isValid() ? v.toString() : QString();
}

QString TDMManutencaoFiscal::GetEmpresaUF()
{
    const QVariant v = Query::scalarPrepared(QStringLiteral("SELECT E.uf FROM empresa M INNER JOIN cidades C ON C.id = M.id_cidade "
                                                            "INNER JOIN estados E ON E.id = C.id_estado ORDER BY M.id LIMIT 1"),
                                             {}, conexao());
    return v.isValid() ? v.toString() : QString();
}

int TDMManutencaoFiscal::GetParticipanteIndicador(int CodigoParticipante)
{
    const QVariant v = Query::scalarPrepared(QStringLiteral("SELECT CASE WHEN P.PRT_EXTERIOR = 'S' THEN 3 "
                                                            "WHEN P.PRT_ESTADO <> E.EMP_UF THEN 2 ELSE 1 END "
                                                            "FROM PARTICIPANTE P LEFT JOIN V_EMPRESA E ON 1 = 1 "
                                                            "WHERE P.PRT_ID = ? LIMIT 1"),
                                             {CodigoParticipante}, conexao());
    return v.isValid() ? v.toInt() : -1;
}

bool TDMManutencaoFiscal::GetNotaFiscalPossuiImportacao(int CodigoNotaFiscal)
{
    return escalar(QStringLiteral("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :C AND NFI_VNI_ID IS NOT NULL"),
                   {{QStringLiteral("C"), CodigoNotaFiscal}})
               .toInt() > 0;
}

QString TDMManutencaoFiscal::GetProdutoAtualizarEstoque(int Codigo)
{
    const QVariant v = escalar(QStringLiteral("SELECT f_movimenta_estoque FROM materia_prima WHERE id = :ID"),
                               {{QStringLiteral("ID"), Codigo}});
    return v.isValid() ? v.toString() : QStringLiteral("S");
}

QString TDMManutencaoFiscal::parametroTexto(const char* coluna, const QString& padrao)
{
    // The column name comes from this file's fixed list of callers.
    auto p = GetParametros();
    return p->isEmpty() ? padrao : p->field(QString::fromLatin1(coluna)).asString();
}

QString TDMManutencaoFiscal::GetParametroNotaFiscalClassificacao()
{
    return parametroTexto("PNF_CLASSIFICACAO_VALOR", QStringLiteral("T"));
}

QString TDMManutencaoFiscal::GetParametroNotaFiscalCFOP()
{
    return parametroTexto("PNF_TIPO_CFOP", QStringLiteral("C"));
}

void TDMManutencaoFiscal::GetParametroNotaFiscalClassificacaoECFOP(QString& Classificacao, QString& CFOP)
{
    auto p = GetParametros();
    Classificacao = p->isEmpty() ? QStringLiteral("T") : p->field(QStringLiteral("PNF_CLASSIFICACAO_VALOR")).asString();
    CFOP = p->isEmpty() ? QStringLiteral("C") : p->field(QStringLiteral("PNF_TIPO_CFOP")).asString();
}

QString TDMManutencaoFiscal::GetParametroNotaFiscalImportacaoTipo()
{
    return parametroTexto("PNF_IMPORTACAO_TIPO", QStringLiteral("R"));
}

double TDMManutencaoFiscal::GetValorTotalUltimo(int CodigoProduto, int TipoNotaFiscal, int CodigoNotaFiscalItem)
{
    const QVariant v = escalar(QStringLiteral("SELECT %1 FROM NOTA_FISCAL_ITEM I "
                                              "INNER JOIN NOTA_FISCAL N ON N.NFE_ID = I.NFI_NFE_ID "
                                              "WHERE I.NFI_ID = :ITEM AND I.NFI_PRD_ID = :PRODUTO "
                                              "AND N.NFE_STATUS = 'F' AND N.NFE_TPNF = :TIPO")
                                   .arg(zel::fiscal::SqlValorNota()),
                               {{QStringLiteral("ITEM"), CodigoNotaFiscalItem},
                                {QStringLiteral("PRODUTO"), CodigoProduto},
                                {QStringLiteral("TIPO"), TipoNotaFiscal}});
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

double TDMManutencaoFiscal::GetValorUltimo(int CodigoProduto, int TipoNotaFiscal, int CodigoNotaFiscalItem)
{
    // Division by zero gives NULL on the server: read as 0.
    const QVariant v = escalar(
        QStringLiteral("SELECT %1 / (CASE WHEN TRIM(COALESCE(I.NFI_UNIDADE_CONVERSAO, '')) <> '' "
                       "THEN COALESCE(I.NFI_QCOM, 1) * COALESCE(I.NFI_FATOR_CONVERSAO, 1) "
                       "WHEN COALESCE(I.NFI_QCOM, 0) = 0 THEN 1 ELSE I.NFI_QCOM END) "
                       "FROM NOTA_FISCAL_ITEM I INNER JOIN NOTA_FISCAL N ON N.NFE_ID = I.NFI_NFE_ID "
                       "WHERE I.NFI_ID = :ITEM AND I.NFI_PRD_ID = :PRODUTO AND N.NFE_STATUS = 'F' AND N.NFE_TPNF = :TIPO")
            .arg(zel::fiscal::SqlValorNota()),
        {{QStringLiteral("ITEM"), CodigoNotaFiscalItem},
         {QStringLiteral("PRODUTO"), CodigoProduto},
         {QStringLiteral("TIPO"), TipoNotaFiscal}});
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

int TDMManutencaoFiscal::GetProximoItemNotaFiscal(int CodigoNotaFiscal)
{
    return escalar(QStringLiteral("SELECT COALESCE(MAX(NFI_NITEM), 0) + 1 FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :N"),
                   {{QStringLiteral("N"), CodigoNotaFiscal}})
        .toInt();
}

int TDMManutencaoFiscal::GetProximaSequenciaCartaCorrecao(int CodigoNotaFiscal)
{
    return escalar(QStringLiteral("SELECT COALESCE(MAX(NCC_SEQUENCIA), 0) + 1 FROM NOTA_FISCAL_CARTA_CORRECAO "
                                  "WHERE NCC_NFE_ID = :N"),
                   {{QStringLiteral("N"), CodigoNotaFiscal}})
        .toInt();
}

int TDMManutencaoFiscal::ReservarItemNotaFiscal(int CodigoNotaFiscal, Connection& c)
{
    // One locking read, kept prepared on the session: the note's row first (read as the statement
    // is planned), so two users adding to one note take their numbers in turn, then its highest
    // item alone (one entry of the note's item index, read backwards), as the users before us
    // committed it. A statement that fails leaves nothing behind, so inside the caller's unit it
    // needs no savepoint of its own. A note that does not exist gives no row: 1.
    return zel::db::unit(
        c,
        [&] {
            const QVariant n = Query::scalarPrepared(
                QStringLiteral("SELECT COALESCE((SELECT I.NFI_NITEM FROM NOTA_FISCAL_ITEM I WHERE I.NFI_NFE_ID = N.NFE_ID "
                               "ORDER BY I.NFI_NITEM DESC LIMIT 1 FOR UPDATE), 0) + 1 FROM NOTA_FISCAL N "
                               "WHERE N.NFE_ID = ? FOR UPDATE"),
                {CodigoNotaFiscal}, c);
            return n.isValid() ? n.toInt() : 1;
        },
        zel::db::UnitKind::SingleStatement);
}

int TDMManutencaoFiscal::ReservarSequenciaCartaCorrecao(int CodigoNotaFiscal, Connection& c)
{
    return zel::db::unit(c, [&] {
        Query::scalar(QStringLiteral("SELECT NFE_ID FROM NOTA_FISCAL WHERE NFE_ID = :N FOR UPDATE"),
                      {{QStringLiteral("N"), CodigoNotaFiscal}}, c);
        return Query::scalar(QStringLiteral("SELECT COALESCE(MAX(NCC_SEQUENCIA), 0) + 1 FROM NOTA_FISCAL_CARTA_CORRECAO "
                                            "WHERE NCC_NFE_ID = :N FOR UPDATE"),
                             {{QStringLiteral("N"), CodigoNotaFiscal}}, c)
            .toInt();
    });
}

int TDMManutencaoFiscal::ProximoContadorParametro(const QString& Coluna, Connection& c)
{
    static const QStringList contadores = {QStringLiteral("PNF_NUMERO_CODIGO_ATUAL"),
                                           QStringLiteral("PNF_SCAN_CODIGO_NNF"), QStringLiteral("PNF_LOTE")};
    const int i = int(contadores.indexOf(Coluna.toUpper()));
    if (i < 0)
        throw zel::db::DbError(QStringLiteral("Unknown counter '%1'").arg(Coluna));
    const QString col = contadores[i];
    return zel::db::unit(
        c,
        [&] {
            QVariant novo;
            // One row: the statement has no condition, as the parameters table holds one.
            const int n = Query::executePrepared(
                QStringLiteral("UPDATE PARAMETRO_NOTA_FISCAL SET %1 = LAST_INSERT_ID(COALESCE(%1, 0) + 1)").arg(col), {},
                c, &novo);
            return n > 0 && novo.isValid() ? novo.toInt() : -1;
        },
        zel::db::UnitKind::SingleStatement);
}

int TDMManutencaoFiscal::ProximoContadorParametro(const QString& Coluna)
{
    return ProximoContadorParametro(Coluna, conexao());
}

void TDMManutencaoFiscal::DefinirValorCampo(zel::fiscal::DestinoItem& Destino, const QString& Nome, const QVariant& Valor)
{
    Destino.DefinirValorCampo(Nome, Valor);
}

QVariant TDMManutencaoFiscal::LerValorCampo(const zel::fiscal::DestinoItem& Destino, const QString& Nome)
{
    return Destino.LerValorCampo(Nome);
}

int TDMManutencaoFiscal::GetNumeroRemessaAtual(int CodigoConta)
{
    return escalar(QStringLiteral("SELECT COALESCE(CTC_NUMERO_REMESSA_ATUAL, 0) AS CODIGO FROM CONTA WHERE ID = :ID"),
                   {{QStringLiteral("ID"), CodigoConta}})
        .toInt();
}

void TDMManutencaoFiscal::GravarNumeroRemessaAtual(int CodigoConta, int Numero)
{
    Query::execute(QStringLiteral("UPDATE CONTA SET CTC_NUMERO_REMESSA_ATUAL = :NUMERO WHERE ID = :ID"),
                   {{QStringLiteral("NUMERO"), Numero}, {QStringLiteral("ID"), CodigoConta}}, conexao());
}

// --- tax rules ------------------------------------------------------------------------------

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetTributacaoPorCodigo(int Codigo)
{
    return abrir(QStringLiteral("SELECT * FROM TRIBUTACAO WHERE TRT_ID = :TRT_ID"), {{QStringLiteral("TRT_ID"), Codigo}});
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetTributacao(int Codigo)
{
    return GetTributacaoPorCodigo(Codigo);
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetTributacaoICMSUF(int CodigoTributacao, const QString& Estado)
{
    return abrir(QStringLiteral("SELECT * FROM TRIBUTACAO_ICMS_UF WHERE TIC_TRT_ID = :TIC_TRT_ID AND TIC_UF = :TIC_UF"),
                 {{QStringLiteral("TIC_TRT_ID"), CodigoTributacao}, {QStringLiteral("TIC_UF"), Estado}});
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetTributacaoCustICMSUF(int CodigoTributacaoCust, const QString& Estado)
{
    return abrir(
        QStringLiteral("SELECT * FROM TRIBUTACAO_CUST_ICMS_UF WHERE TTT_TCI_ID = :TTT_TCI_ID AND TTT_UF = :TTT_UF"),
        {{QStringLiteral("TTT_TCI_ID"), CodigoTributacaoCust}, {QStringLiteral("TTT_UF"), Estado}});
}

double TDMManutencaoFiscal::GetAliquotaInterestadual(const QString& UFOrigem, const QString& UFDestino)
{
    const QVariant v = escalar(QStringLiteral("SELECT TUI_ALIQUOTA FROM ICMS_UF WHERE TUI_UF_ORIGEM = :O "
                                              "AND TUI_UF_DESTINO = :D"),
                               {{QStringLiteral("O"), UFOrigem}, {QStringLiteral("D"), UFDestino}});
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

double TDMManutencaoFiscal::GetAliquotasDefault(const QString& UFOrigem, const QString& UFDestino)
{
    return GetAliquotaInterestadual(UFOrigem, UFDestino);
}

double TDMManutencaoFiscal::GetPercentualPartilhaDestino(int Ano)
{
    const QVariant v = escalar(QStringLiteral("SELECT TIP_UF_DESTINO FROM TRIBUTACAO_ICMS_PARTILHA WHERE TIP_ANO = :ANO"),
                               {{QStringLiteral("ANO"), Ano}});
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

bool TDMManutencaoFiscal::PossuiTributacaoEstado(int CodigoTributacao, const QString& Estado)
{
    return escalar(QStringLiteral("SELECT 1 FROM TRIBUTACAO_ICMS_UF WHERE TIC_UF = :UF AND TIC_TRT_ID = :ID LIMIT 1"),
                   {{QStringLiteral("UF"), Estado}, {QStringLiteral("ID"), CodigoTributacao}})
        .isValid();
}

bool TDMManutencaoFiscal::PossuiTributacaoCustEstado(int CodigoTributacaoCust, const QString& Estado)
{
    return escalar(QStringLiteral("SELECT 1 FROM TRIBUTACAO_CUST_ICMS_UF WHERE TTT_UF = :UF AND TTT_TCI_ID = :ID LIMIT 1"),
                   {{QStringLiteral("UF"), Estado}, {QStringLiteral("ID"), CodigoTributacaoCust}})
        .isValid();
}

bool TDMManutencaoFiscal::ExisteTributacaoProduto(int CodigoTributacao)
{
    return escalar(QStringLiteral("SELECT 1 FROM MATERIA_PRIMA WHERE PTR_TRT_ID_SAIDA = :S "
                                  "UNION SELECT 1 FROM MATERIA_PRIMA WHERE PTR_TRT_ID_ENTRADA = :E"),
                   {{QStringLiteral("S"), CodigoTributacao}, {QStringLiteral("E"), CodigoTributacao}})
        .isValid();
}

bool TDMManutencaoFiscal::ExisteTributacaoCustProduto(int CodigoTributacaoCust)
{
    return escalar(QStringLiteral("SELECT 1 FROM PRODUTO_SERVICO WHERE PTR_TCI_ID_SAIDA = :S "
                                  "UNION SELECT 1 FROM PRODUTO_SERVICO WHERE PTR_TCI_ID_ENTRADA = :E"),
                   {{QStringLiteral("S"), CodigoTributacaoCust}, {QStringLiteral("E"), CodigoTributacaoCust}})
        .isValid();
}

std::unique_ptr<DataSet> TDMManutencaoFiscal::GetParametroTributacao()
{
    return abrir(QStringLiteral("SELECT * FROM PARAMETRO_TRIBUTACAO ORDER BY PTT_ID"));
}

QString TDMManutencaoFiscal::GetParametroTributacaoTipoTributacao()
{
    auto p = GetParametroTributacao();
    if (p->isEmpty())
        return QStringLiteral("S");
    const QString v = p->field(QStringLiteral("PTT_TIPO_TRIBUTACAO")).asString().trimmed();
    return v.isEmpty() ? QStringLiteral("S") : v;
}

// --- batches, stock flag of a CFOP, grid rows of a movement -----------------------------------

void TDMManutencaoFiscal::NotaFiscalLoteValidado(int CodigoNotaFiscal)
{
    if (NotaFiscalPossuiLote(CodigoNotaFiscal))
        NotaFiscalQuantidadeDiferente(CodigoNotaFiscal);
}

bool TDMManutencaoFiscal::NotaFiscalPossuiLote(int Codigo)
{
    return escalar(QStringLiteral("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM I INNER JOIN MATERIA_PRIMA M ON M.id = I.NFI_PRD_ID "
                                  "WHERE I.NFI_NFE_ID = :C AND M.controlar_lote = 'S'"),
                   {{QStringLiteral("C"), Codigo}})
               .toInt() > 0;
}

bool TDMManutencaoFiscal::NotaFiscalQuantidadeDiferente(int Codigo)
{
    // Quantities are floating: equal when they agree to the fourth place shown.
    auto q = abrir(QStringLiteral("SELECT I.NFI_NITEM FROM NOTA_FISCAL_ITEM I INNER JOIN MATERIA_PRIMA M ON M.id = I.NFI_PRD_ID "
                                  "WHERE I.NFI_NFE_ID = :C AND M.controlar_lote = 'S' "
                                  "AND ABS(COALESCE(I.NFI_QCOM, 0) - COALESCE((SELECT SUM(COALESCE(L.NFL_QUANTIDADE, 0)) "
                                  "FROM NOTA_FISCAL_LOTE L WHERE L.NFL_NFI_ID = I.NFI_ID), 0)) > 0.00005 "
                                  "ORDER BY I.NFI_NITEM"),
                   {{QStringLiteral("C"), Codigo}});
    if (q->isEmpty())
        return false;
    QString lista;
    for (int r = 0; r < q->recordCount(); ++r)
        lista += q->valueAt(r, QStringLiteral("NFI_NITEM")).toString() + QLatin1Char(',');
    avisarEAbortar(QStringLiteral("O(s) item(ns) [%1] possuem quantidade(s) diferente do lote. Favor verificar.").arg(lista));
}

bool TDMManutencaoFiscal::NotaFiscalLoteSemReferencia(int Codigo)
{
    auto q = abrir(QStringLiteral("SELECT I.NFI_NITEM, L.NFL_LOTE FROM NOTA_FISCAL_ITEM I "
                                  "INNER JOIN MATERIA_PRIMA M ON M.id = I.NFI_PRD_ID "
                                  "INNER JOIN NOTA_FISCAL_LOTE L ON L.NFL_NFI_ID = I.NFI_ID "
                                  "WHERE I.NFI_NFE_ID = :C AND M.controlar_lote = 'S' AND NOT EXISTS "
                                  "(SELECT 1 FROM estoque_movimento E WHERE E.id_produto = I.NFI_PRD_ID "
                                  "AND E.lote = L.NFL_LOTE) ORDER BY I.NFI_NITEM, L.NFL_ID"),
                   {{QStringLiteral("C"), Codigo}});
    if (q->isEmpty())
        return false;
    QString lista;
    for (int r = 0; r < q->recordCount(); ++r)
        lista += QStringLiteral("Item: ") + q->valueAt(r, QStringLiteral("NFI_NITEM")).toString() +
                 QStringLiteral(" - Lote: ") + q->valueAt(r, QStringLiteral("NFL_LOTE")).toString() +
                 QStringLiteral(", ");
    avisarEAbortar(
        QStringLiteral("O(s) item(ns) [%1] possuem lotes que não são dos respectivos produtos. Favor verificar.").arg(lista));
}

QString TDMManutencaoFiscal::GetCFOPAtualizarEstoque(int Codigo)
{
    const QVariant v = Query::scalarPrepared(QStringLiteral("SELECT ATUALIZAR_ESTOQUE FROM NF_CFOP WHERE CODIGO = ? LIMIT 1"),
                                             {Codigo}, conexao());
    return v.isValid() ? v.toString() : QStringLiteral("S");
}

void TDMManutencaoFiscal::InserirGrade(int CodigoNotaFiscalItem, int CodigoEstoqueMovimento)
{
    Query::execute(QStringLiteral("INSERT INTO estoque_movimento_grade (esg_esm_id, esg_grl_id, esg_grc_id, esg_quantidade) "
                                  "SELECT :MOV, NIG_GRL_LINHA_ID, NIG_GRL_COLUNA_ID, NIG_QUANTIDADE "
                                  "FROM NOTA_FISCAL_ITEM_GRADE WHERE NIG_NFI_ID = :ITEM"),
                   {{QStringLiteral("MOV"), CodigoEstoqueMovimento}, {QStringLiteral("ITEM"), CodigoNotaFiscalItem}},
                   conexao());
}

// ---------------------------------------------------------------------------------------------

TDMManutencaoFiscal& DMManutencaoFiscal()
{
    auto& dm = instancia();
    if (!dm)
        dm = std::make_unique<TDMManutencaoFiscal>();
    return *dm;
}

void DestruirDMManutencaoFiscal()
{
    instancia().reset();
}

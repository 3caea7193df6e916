/*
 * Holds the datasets and direct statements behind the invoice editor, the documents list and the
 * sending of a note. The constructor sets up chains that read and write the stored document and
 * its child rows, plus read-only queries for look-ups, sending and printing; criarCopias then
 * builds in-memory datasets in which the child rows are edited before they have server ids. Chains
 * stay closed until a caller binds their parameter and opens them, usually with Abrir. Numbering,
 * stock, prices, the XML and the link to the financial title go straight to the server and do not
 * refresh an open dataset. GetNumeracaoNF and CaixaCancela lock rows, so their callers must keep a
 * transaction open around them.
 */
#include "notes_legacy/dm_nf_20.h"

#include "app/db/dm_bd.h"
#include "financial/lista_arvore.h"
#include "platform/db/connection.h"

#include <memory>

using zel::db::DataSet;
using zel::db::FieldType;
using zel::db::NovaCadeia;
using zel::db::Query;

namespace nf20 {

// Maps a status code to its label; null and unknown codes give "Outras". The CASE in kGerencia
// produces the same labels on the server, so a new status or a changed label has to go into both.
QString StatusNome(const QVariant& status)
{
    const QString s = status.isNull() ? QString() : status.toString();
    if (s == QLatin1String(StatusEdicao))
        return QStringLiteral("Edição");
    if (s == QLatin1String(StatusEnviado))
        return QStringLiteral("Enviado");
    if (s == QLatin1String(StatusErroValidacao))
        return QStringLiteral("Erro Validação");
    if (s == QLatin1String(StatusCancelada))
        return QStringLiteral("Cancelada");
    if (s == QLatin1String(StatusConfirmada))
        return QStringLiteral("Confirmada");
    return QStringLiteral("Outras");
}

// Gives the label of the document kind, or an empty string for null and unknown codes, where the
// CASE in kGerencia gives NULL. "Saida" is spelt without an accent in both places and must stay
// the same in both.
QString TipoNome(const QVariant& fTipo)
{
    const QString t = fTipo.toString();
    if (t == QLatin1String(TipoEntrada))
        return QStringLiteral("Entrada");
    if (t == QLatin1String(TipoSaida))
        return QStringLiteral("Saida");
    return QString();
}

// Tells whether a document in this status is closed to editing. Besides sent and cancelled it
// blocks "4", a code that StatusNome has no label of its own for and the documents list shows as
// "Outras". Any other status, null included, leaves the document editable.
bool StatusBloqueiaEdicao(const QVariant& status)
{
    const QString s = status.toString();
    return s == QLatin1String(StatusEnviado) || s == QLatin1String(StatusCancelada) || s == QLatin1String("4");
}

} // namespace nf20

namespace {

// Serves both as the column name and as the name of the :id parameter. In several child queries
// that parameter carries the parent's id, not the row's own.
const QString kId = QStringLiteral("id");

// The documents list: party name, kind and status labels worked out by the server.
const QString kGerencia = QStringLiteral(
    "SELECT m.id, m.numero, m.status, m.data_emissao, m.f_tipo, m.modelo, m.serie, m.protocologo_cancelamento, "
    "m.chave, c.nome AS nome_clifor, "
    "CASE m.f_tipo WHEN '0' THEN 'Entrada' WHEN '1' THEN 'Saida' END AS f_tipo_nome, "
    "CASE m.status WHEN '0' THEN 'Edição' WHEN '1' THEN 'Enviado' WHEN '2' THEN 'Erro Validação' "
    "WHEN '3' THEN 'Cancelada' WHEN '5' THEN 'Confirmada' ELSE 'Outras' END AS status_nome "
    "FROM nf_movimentacao m LEFT JOIN clientes_fornecedores_colaboradores c ON c.id = m.id_cliente_fornecedor");

// The party's NF-e address: the first one when end_nfe names it, the second otherwise; the state
// is that of the chosen city.
const QString kEnderecoNFe = QStringLiteral(
    "CASE WHEN c.end_nfe = 'Endereço 1' THEN c.endereco1 ELSE c.endereco2 END AS endereco, "
    "CASE WHEN c.end_nfe = 'Endereço 1' THEN c.bairro1 ELSE c.bairro2 END AS bairro, "
    "CASE WHEN c.end_nfe = 'Endereço 1' THEN c.numero1 ELSE c.numero2 END AS numero, "
    "CASE WHEN c.end_nfe = 'Endereço 1' THEN c.cep1 ELSE c.cep_2 END AS cep, "
    "ci.nome AS cidade, ci.ibge AS cod_cidade, e.uf AS uf, e.ibge AS cod_uf, pa.nome AS pais, pa.ibge AS cod_pais");
// These joins supply the aliases ci, e and pa that kEnderecoNFe reads. A query that includes them
// must already have the party in its FROM as c, and must use other aliases for its own cities and
// states. A null end_nfe fails the comparison and so falls to the second address, as in
// kEnderecoNFe.
const QString kCidadeNFe = QStringLiteral(
    "LEFT JOIN cidades ci ON ci.id = CASE WHEN c.end_nfe = 'Endereço 1' THEN c.id_cidade1 ELSE c.id_cidade2 END "
    "LEFT JOIN estados e ON e.id = ci.id_estado "
    "LEFT JOIN pais pa ON pa.id = CASE WHEN c.end_nfe = 'Endereço 1' THEN c.id_pais1 ELSE c.id_pais2 END");

} // namespace

TDM_NF_20::TDM_NF_20(QObject* parent) : QObject(parent)
{
    // Derived columns come from the joins and are never written: the writer stores only the
    // columns nf_movimentacao has.
    CDS_Movimentacao_MP = NovaCadeia(this,
        QStringLiteral(
            "SELECT m.*, o.descricao_op AS op_descricao, o.tipo AS op_tipo, o.f_ativo AS op_f_ativo, "
            "o.f_calc_custo AS op_f_calc_custo, o.f_atualiza_estoque AS op_f_atualiza_estoque, "
            "o.cfop_dentro AS op_cfop_interno, o.cfop_fora AS op_cfop_fora, o.cfop_exterior AS op_cfop_externo, "
            "o.id_cst_pis AS op_id_cst_pis, o.id_cst_cofins AS op_id_cst_cofins, "
            "o.f_movimenta_caixa AS op_f_movimenta_caixa, o.f_emite_nota AS op_f_emite_nota, "
            "o.f_calc_icms AS op_f_calc_icms, v.nome AS nome_vendedor, "
            "c.nome AS nome_clifor, t.nome AS nome_transportadora "
            "FROM nf_movimentacao m LEFT JOIN nf_operacao o ON o.id = m.id_operacao "
            "LEFT JOIN clientes_fornecedores_colaboradores v ON v.id = m.id_vendedor "
            "LEFT JOIN clientes_fornecedores_colaboradores c ON c.id = m.id_cliente_fornecedor "
            "LEFT JOIN transportadoras t ON t.codigo = m.id_transportadora WHERE m.id = :id"),
        QStringLiteral("nf_movimentacao"));
    CDS_Movimentacao_MP->setAutoIncField(kId);
    // No stored row has id 0, so opening the chain with this value gives an empty dataset ready
    // for an insert.
    CDS_Movimentacao_MP->setParam(kId, 0);
    // The chain was opened with id 0 to append: after the insert it follows the new row, so the
    // re-read shows what was stored and the editor knows the id (the server's insert id, so two
    // users inserting at once each learn their own row).
    CDS_Movimentacao_MP->afterPost = [](DataSet& ds) {
        // Only a chain opened for appending is moved: with the parameter at 0 and a new row stored
        // as 812, it becomes 812. A chain opened on document 57 keeps 57, and a row that has no
        // server id yet changes nothing.
        if (ds.param(kId).toInt() <= 0 && ds.value(kId).toInt() > 0)
            ds.setParam(kId, ds.value(kId));
    };

    // Here :id is the document's id, matched against id_movimentacao, and not the id of an item.
    // The tax codes come from the operation of each item, which may differ from the one on the
    // document. Items are listed by id_sequencial, with the id settling ties so the order stays
    // stable.
    CDS_Movimentacao_Itens = NovaCadeia(this,
        QStringLiteral(
            "SELECT i.*, p.nome AS nome_produto, p.codigo AS codigo_produto, p.f_movimenta_estoque, "
            "o.cod_trib_icms AS trib_icms, o.cod_trib_iss AS trib_iss, o.cod_trib_pis AS trib_pis, "
            "o.cod_trib_cofins AS trib_cofins, o.cod_trib_ipi AS trib_ipi, o.descricao_op AS op_descricao, "
            "o.tipo AS op_tipo FROM nf_movimentacao_itens i LEFT JOIN materia_prima p ON p.id = i.id_produto "
            "LEFT JOIN nf_operacao o ON o.id = i.id_operacao WHERE i.id_movimentacao = :id "
            "ORDER BY i.id_sequencial, i.id"),
        QStringLiteral("nf_movimentacao_itens"));
    CDS_Movimentacao_Itens->setAutoIncField(kId);

    // As with the items, :id is the id of the document that owns the instalments.
    CDS_Movimentacao_Parcelas = NovaCadeia(this,
        QStringLiteral("SELECT p.*, d.nome AS documento FROM nf_movimentacao_parcelas p "
                       "LEFT JOIN documentos d ON d.id = p.id_documento WHERE p.id_movimentacao = :id "
                       "ORDER BY p.numero, p.id"),
        QStringLiteral("nf_movimentacao_parcelas"));
    CDS_Movimentacao_Parcelas->setAutoIncField(kId);

    // Read by document type; opened unset to append a title. Not re-read after a post (the
    // parameter would select nothing): the posted row keeps the id the server gave it.
    CDS_Movimentacao_MP_Caixa = NovaCadeia(this,
        QStringLiteral("SELECT id, id_documento, historico, id_vendedor, tipo_planocontas, id_cat_centrocusto, "
                       "id_centrocusto, tipo, numero, id_cli_for, emissao, tmp FROM contas_pagar_receber "
                       "WHERE id_documento = :id_documento"),
        QStringLiteral("contas_pagar_receber"), {kId}, false);
    CDS_Movimentacao_MP_Caixa->setAutoIncField(kId);

    // These are the instalments of the financial title, so :id is the id in contas_pagar_receber
    // and not the invoice's. UpdateIdCaixa is what records that id on the document.
    CDS_Contas_PagarReceber_Parcelas = NovaCadeia(this,
        QStringLiteral("SELECT p.*, d.nome AS documento FROM contas_pagar_receber_parcelas p "
                       "LEFT JOIN documentos d ON d.id = p.id_documento WHERE p.id_contas_pagar_receber = :id "
                       "ORDER BY p.numero, p.id"),
        QStringLiteral("contas_pagar_receber_parcelas"));
    CDS_Contas_PagarReceber_Parcelas->setAutoIncField(kId);

    // Makes a writable chain for a child table whose id is given by the server. The tables made
    // with it differ only in their select and in the parameter that names the parent.
    auto filha = [this](const QString& sql, const QString& tabela) {
        DataSet* ds = NovaCadeia(this, sql, tabela);
        ds->setAutoIncField(kId);
        return ds;
    };
    // Despite its name, :ip_produto is compared with id_movimentacao, so callers must bind the
    // document's id to it. The two observation chains below use the same parameter in the same
    // way.
    CDS_Reboque = filha(QStringLiteral("SELECT id, id_movimentacao, placa, uf, rntc FROM nf_reboque "
                                       "WHERE id_movimentacao = :ip_produto ORDER BY id"),
                        QStringLiteral("nf_reboque"));
    CDS_obsfisco = filha(QStringLiteral("SELECT id, id_movimentacao, campo, texto FROM nf_obsfisco "
                                        "WHERE id_movimentacao = :ip_produto ORDER BY id"),
                         QStringLiteral("nf_obsfisco"));
    CDS_obscont = filha(QStringLiteral("SELECT id, id_movimentacao, campo, texto FROM nf_obscont "
                                       "WHERE id_movimentacao = :ip_produto ORDER BY id"),
                        QStringLiteral("nf_obscont"));
    // Declarations belong to an item and not to the document, hence the different parameter. Their
    // additions hang one level lower, from the declaration, so reading a whole document means
    // going from items to declarations and then to additions.
    CDS_DI = filha(QStringLiteral("SELECT id, id_item, n_di, d_di, x_loc_desemb, uf_desmb, d_desemb, c_exportador, tmp "
                                  "FROM nf_di WHERE id_item = :ip_item ORDER BY id"),
                   QStringLiteral("nf_di"));
    CDS_Adi = filha(QStringLiteral("SELECT id, id_di, n_adicao, n_seq_adic, c_fabricante, v_desc_di FROM nf_adi "
                                   "WHERE id_di = :id_di ORDER BY id"),
                    QStringLiteral("nf_adi"));
    // No update table is given, so this chain is for reading; the XML is stored by SetXml. Number
    // and series must both be bound before it is opened.
    CDS_XML = NovaCadeia(this, QStringLiteral("SELECT data_xml_nf, xml_nf, numero_nf, serie, chave FROM nf_xml "
                                              "WHERE numero_nf = :numero AND serie = :serie"));

    // From here on the chains are look-ups and queries without an update table.
    CDS_Estoque_Tipo = NovaCadeia(this, QStringLiteral("SELECT id, nome, tipo, pri FROM estoque_tipo ORDER BY id"));
    CDS_Documentos = NovaCadeia(this, QStringLiteral("SELECT id, nome, cod FROM documentos ORDER BY nome"));
    CDS_ListaCat_CentroCusto =
        NovaCadeia(this, QStringLiteral("SELECT id, nome, tipo FROM centro_custo_cat ORDER BY id"));
    CDS_Lista_CentroCusto = NovaCadeia(this,
        QStringLiteral("SELECT id, id_cat, nome, responsavel, telefone, ramal FROM centro_custo ORDER BY id"));
    // Offers the price tables in force by the server's clock at the moment of opening. Both limits
    // have to be filled in: a null start or end makes the comparison fail and leaves the table
    // out.
    CDS_TabelaPreco = NovaCadeia(this,
        QStringLiteral("SELECT id, nome, descricao, data_inicio, data_fim FROM tabela_preco "
                       "WHERE data_inicio <= NOW() AND data_fim >= NOW()"));
    // Starts as the unfiltered list; AbrirGerencia replaces the SQL each time it is called.
    CDS_Gerencia_Movimentacao = NovaCadeia(this, kGerencia);

    // The select is glued together from shared pieces, so the comma that ends the first one and
    // the spaces around FROM and WHERE are needed to keep the SQL valid.
    CDS_EnviaNota_Clientes = NovaCadeia(this,
        QStringLiteral("SELECT c.id, c.nome, c.empresa, c.cnpj_cpf, c.rg_inscestadual, c.telefone1, c.tipo_pessoa, "
                       "c.suframa, c.email1, c.consumidor_final, c.contribuinte_icms, ") +
            kEnderecoNFe + QStringLiteral(" FROM clientes_fornecedores_colaboradores c ") + kCidadeNFe +
            QStringLiteral(" WHERE c.id = :id"));
    // Needs :id_produto, :id_cliente and :uf_empresa. The tax details are those of the product's
    // group for the client's state, while aliq_int is the same group's rate for the company's
    // state. For group 7, a client in SP and a company in MG, perc_icms comes from the row (7, SP)
    // and aliq_int from (7, MG). Without (7, SP), or when the client's chosen city yields no
    // state, the query returns no row at all; without (7, MG) only aliq_int is null.
    CDS_EnviaNota_GetProduto = NovaCadeia(this,
        QStringLiteral("SELECT m.*, t.descricao AS tri_descricao, d.uf, d.cod_tribu, d.perc_icms, d.redu_icms, "
                       "d.cod_strib, d.class_ipi, d.perc_ipi, d.valor_ipi, d.icms_impf, d.mva_st, d.perc_icms_st, "
                       "d.cfop_int, d.cfop_ext, d.obs, c.perc_reducao_mva AS per_red_mva, "
                       "COALESCE(n.codigo, m.cod_ncm) AS ncm, "
                       "(SELECT de.perc_icms FROM nf_detalhes_trib de WHERE de.id = m.id_tributacao "
                       "AND de.uf = :uf_empresa) AS aliq_int "
                       "FROM materia_prima m JOIN clientes_fornecedores_colaboradores c ON c.id = :id_cliente ") +
            kCidadeNFe +
            QStringLiteral(" JOIN nf_detalhes_trib d ON d.id = m.id_tributacao AND d.uf = e.uf "
                           "LEFT JOIN nf_tributacao t ON t.id = m.id_tributacao "
                           "LEFT JOIN nf_ncm n ON n.id = m.id_ncm WHERE m.id = :id_produto"));
    // Carriers are keyed by codigo, which is what :id stands for here. CONCAT_WS skips null parts,
    // so a street "Rua A" without a district and with number 10 gives "Rua A, 10" and no doubled
    // comma.
    CDS_EnviaNota_Transportadores = NovaCadeia(this,
        QStringLiteral("SELECT t.codigo, t.nome, t.cgccpf, t.insc_estadual, "
                       "CONCAT_WS(', ', t.endereco, t.bairro, t.numero) AS endereco, t.tipo_pessoa, "
                       "ci.nome AS cidade, e.uf AS uf, pa.nome AS pais FROM transportadoras t "
                       "LEFT JOIN cidades ci ON ci.id = t.id_municipio LEFT JOIN estados e ON e.id = ci.id_estado "
                       "LEFT JOIN pais pa ON pa.id = t.id_pais WHERE t.codigo = :id"));
    // The parameter is :pid here, unlike the :id of the neighbouring queries.
    CDS_EnviaNota_GetOperacao = NovaCadeia(this, QStringLiteral("SELECT * FROM nf_operacao WHERE id = :pid"));
    // Brings the document, its party and its carrier together in one row. The prefixes dest_ and
    // transp_ keep those columns apart from the ones of m.*, and the carrier's city and state use
    // tc and te because kCidadeNFe already takes ci and e. All joins are left joins, so a document
    // without a carrier or a party still gives its row.
    CDS_NF1 = NovaCadeia(this,
        QStringLiteral(
            "SELECT m.*, o.descricao_op AS op_descricao, c.nome AS dest_nome, c.empresa AS dest_empresa, "
            "c.cnpj_cpf AS dest_cnpj_cpf, c.rg_inscestadual AS dest_ie, c.telefone1 AS dest_telefone, "
            "CASE WHEN c.end_nfe = 'Endereço 1' THEN c.endereco1 ELSE c.endereco2 END AS dest_endereco, "
            "CASE WHEN c.end_nfe = 'Endereço 1' THEN c.bairro1 ELSE c.bairro2 END AS dest_bairro, "
            "CASE WHEN c.end_nfe = 'Endereço 1' THEN c.numero1 ELSE c.numero2 END AS dest_numero, "
            "CASE WHEN c.end_nfe = 'Endereço 1' THEN c.cep1 ELSE c.cep_2 END AS dest_cep, "
            "ci.nome AS dest_cidade, e.uf AS dest_uf, pa.nome AS dest_pais, "
            "t.nome AS transp_nome, t.cgccpf AS transp_cnpj_cpf, t.insc_estadual AS transp_ie, "
            "CONCAT_WS(', ', t.endereco, t.bairro, t.numero) AS transp_endereco, tc.nome AS transp_cidade, "
            "te.uf AS transp_uf FROM nf_movimentacao m LEFT JOIN nf_operacao o ON o.id = m.id_operacao "
            "LEFT JOIN clientes_fornecedores_colaboradores c ON c.id = m.id_cliente_fornecedor ") +
            kCidadeNFe +
            QStringLiteral(" LEFT JOIN transportadoras t ON t.codigo = m.id_transportadora "
                           "LEFT JOIN cidades tc ON tc.id = t.id_municipio LEFT JOIN estados te ON te.id = tc.id_estado "
                           "WHERE m.id = :id_movimentacao"));

    // Choosing a category narrows the cost centres to it; a category without an id leaves them
    // as they are.
    CDS_ListaCat_CentroCusto->afterScroll = [this](DataSet& cat) {
        DataSet* cc = CDS_Lista_CentroCusto;
        // Categories may be scrolled before the cost centres are opened, and an empty category
        // list has no id to read; in both cases the handler changes nothing.
        if (!cc->active() || cat.isEmpty() || cat.field(kId).isNull())
            return;
        const int idCat = cat.value(kId).toInt();
        // The category's id is captured by value because the filter goes on being evaluated after
        // this handler has returned.
        cc->setFilter([idCat](const zel::db::RowRef& r) { return r.value(QStringLiteral("id_cat")).toInt() == idCat; });
        cc->setFiltered(true);
        // The cost centre that was current may have just been filtered out, so the cursor moves to
        // the first one of the chosen category.
        cc->first();
    };

    criarCopias();
}

// Builds the in-memory datasets of the editor, which have neither SQL nor an update table. Each
// one gets its fields first, and the loop at the end creates them all. The sizes, labels and
// visibility given here are the copies' own and are not taken from the database, so a changed
// column has to be followed here by hand.
void TDM_NF_20::criarCopias()
{
    auto copia = [this](const QString& nome) {
        auto* ds = new DataSet(this);
        ds->setObjectName(nome);
        return ds;
    };

    CDS_TMP_Movimentacao_Itens = copia(QStringLiteral("CDS_TMP_Movimentacao_Itens"));
    {
        DataSet* d = CDS_TMP_Movimentacao_Itens;
        d->addField(QStringLiteral("id"), FieldType::Integer);
        d->addField(QStringLiteral("id_produto"), FieldType::Integer);
        d->addField(QStringLiteral("ncm_sh"), FieldType::String, 10, QStringLiteral("NCM"));
        d->addField(QStringLiteral("cst"), FieldType::String, 10);
        d->addField(QStringLiteral("id_cfop"), FieldType::Integer);
        d->addField(QStringLiteral("valor_unitario"), FieldType::Float, 0, QStringLiteral("Valor Unitario"));
        d->addField(QStringLiteral("quantidade"), FieldType::Float, 0, QStringLiteral("Quantidade"));
        d->addField(QStringLiteral("unidade_medida"), FieldType::String, 10);
        d->addField(QStringLiteral("nome_produto"), FieldType::String, 200, QStringLiteral("Produto"));
        d->addField(QStringLiteral("id_movimentacao"), FieldType::Integer);
        d->addField(QStringLiteral("id_tabelapreco"), FieldType::Integer);
        for (const char* n : {"valor_ii", "outras_despesas", "valor_icms_st", "val_redu_icms", "perc_redu_icms",
                              "alic_icms_st", "base_calc_icms_st", "valor_total", "alicota_ipi", "alicota_icms",
                              "valor_ipi", "frete", "valor_icms", "desconto", "base_calc_icms"})
            d->addField(QLatin1String(n), FieldType::Float);
        // The field was added by the loop above without a label, as part of the plain amounts, so
        // the label is set afterwards.
        d->field(QStringLiteral("valor_total")).setLabel(QStringLiteral("Valor Total"));
        d->addField(QStringLiteral("codigo_produto"), FieldType::String, 11, QStringLiteral("Codigo"));
        d->addField(QStringLiteral("valor_pis"), FieldType::Float);
        d->addField(QStringLiteral("valor_cofins"), FieldType::Float);
        d->addField(QStringLiteral("f_importado"), FieldType::String, 3);
        d->addField(QStringLiteral("id_sequencial"), FieldType::Integer);
        d->addField(QStringLiteral("base_iss"), FieldType::Float);
        d->addField(QStringLiteral("valor_iss"), FieldType::Float);
        d->addField(QStringLiteral("perc_iss"), FieldType::Float);
        // Kept as text, unlike the other ids of this dataset, which are integers.
        d->addField(QStringLiteral("id_operacao"), FieldType::String, 10);
        // Leaves six columns visible: NCM, unit price, quantity, product, total and product code.
        // A field added later shows up too unless its name is put in this list. The loop looks
        // fields up by name, so it has to come after all of them have been added.
        for (const char* n : {"id", "id_produto", "cst", "id_cfop", "unidade_medida", "id_movimentacao", "id_tabelapreco",
                              "valor_ii", "outras_despesas", "valor_icms_st", "val_redu_icms", "perc_redu_icms",
                              "alic_icms_st", "base_calc_icms_st", "alicota_ipi", "alicota_icms", "valor_ipi", "frete",
                              "valor_icms", "desconto", "base_calc_icms", "valor_pis", "valor_cofins", "f_importado",
                              "id_sequencial", "base_iss", "valor_iss", "perc_iss", "id_operacao"})
            d->field(QLatin1String(n)).setVisible(false);
    }

    // The names differ from those of the stored instalments: id_doc and nome_doc here correspond
    // to id_documento and documento in CDS_Movimentacao_Parcelas. Copying between the two has to
    // map them one by one.
    CDS_Temp_Parcelas = copia(QStringLiteral("CDS_Temp_Parcelas"));
    {
        DataSet* d = CDS_Temp_Parcelas;
        d->addField(QStringLiteral("nome_doc"), FieldType::String, 40, QStringLiteral("Documento"));
        d->addField(QStringLiteral("numero"), FieldType::Integer, 0, QStringLiteral("Número"));
        d->addField(QStringLiteral("vencimento"), FieldType::Date, 0, QStringLiteral("Vencimento"));
        d->addField(QStringLiteral("valor"), FieldType::Float, 0, QStringLiteral("Valor"));
        d->addField(QStringLiteral("obs"), FieldType::String, 20, QStringLiteral("Obs"));
        d->addField(QStringLiteral("id"), FieldType::Integer).setVisible(false);
        d->addField(QStringLiteral("id_doc"), FieldType::Integer).setVisible(false);
    }

    auto reboque = [](DataSet* d) {
        d->addField(QStringLiteral("id"), FieldType::Integer).setVisible(false);
        d->addField(QStringLiteral("id_movimentacao"), FieldType::Integer).setVisible(false);
        d->addField(QStringLiteral("placa"), FieldType::String, 8, QStringLiteral("Placa"));
        d->addField(QStringLiteral("uf"), FieldType::String, 2, QStringLiteral("UF"));
        d->addField(QStringLiteral("rntc"), FieldType::String, 20, QStringLiteral("RNTC"));
    };
    // One layout serves both kinds of observation, as nf_obsfisco and nf_obscont are read with the
    // same columns.
    auto observacao = [](DataSet* d) {
        d->addField(QStringLiteral("id"), FieldType::Integer).setVisible(false);
        d->addField(QStringLiteral("id_movimentacao"), FieldType::Integer).setVisible(false);
        d->addField(QStringLiteral("campo"), FieldType::String, 20, QStringLiteral("Campo"));
        d->addField(QStringLiteral("texto"), FieldType::String, 60, QStringLiteral("Texto"));
    };
    CDS_TMP_Reboque = copia(QStringLiteral("CDS_TMP_Reboque"));
    reboque(CDS_TMP_Reboque);
    CDS_TMP_obsfisco = copia(QStringLiteral("CDS_TMP_obsfisco"));
    observacao(CDS_TMP_obsfisco);
    CDS_TMP_obscont = copia(QStringLiteral("CDS_TMP_obscont"));
    observacao(CDS_TMP_obscont);

    // While editing, id_item holds the item's id_sequencial and id_sec numbers the declaration;
    // an addition's id_di holds its declaration's id_sec.
    CDS_TMP_DI = copia(QStringLiteral("CDS_TMP_DI"));
    {
        DataSet* d = CDS_TMP_DI;
        d->addField(QStringLiteral("id"), FieldType::Integer);
        d->addField(QStringLiteral("id_item"), FieldType::Integer);
        d->addField(QStringLiteral("n_di"), FieldType::String, 12);
        d->addField(QStringLiteral("d_di"), FieldType::Date);
        d->addField(QStringLiteral("x_loc_desemb"), FieldType::String, 60);
        d->addField(QStringLiteral("uf_desmb"), FieldType::String, 2);
        d->addField(QStringLiteral("d_desemb"), FieldType::Date);
        d->addField(QStringLiteral("c_exportador"), FieldType::String, 10);
        // Exists only in this copy; the query on nf_di has no such column. It gives a declaration
        // an identity before the server assigns an id. For example, the second item's declaration
        // numbered 3 has id_item 2 and id_sec 3, and its additions in CDS_TMP_Adi carry id_di 3.
        // Saving must therefore replace both links with stored ids.
        d->addField(QStringLiteral("id_sec"), FieldType::Integer);
    }
    CDS_TMP_Adi = copia(QStringLiteral("CDS_TMP_Adi"));
    {
        DataSet* d = CDS_TMP_Adi;
        d->addField(QStringLiteral("id"), FieldType::Integer);
        d->addField(QStringLiteral("id_di"), FieldType::Integer);
        d->addField(QStringLiteral("n_adicao"), FieldType::Integer);
        d->addField(QStringLiteral("n_seq_adic"), FieldType::Integer);
        d->addField(QStringLiteral("c_fabricante"), FieldType::String, 10);
        d->addField(QStringLiteral("v_desc_di"), FieldType::Float);
    }

    // Runs last because the datasets are created from the fields declared above. A new copy has to
    // be added to this list as well, or it stays uncreated.
    for (DataSet* d : {CDS_TMP_Movimentacao_Itens, CDS_Temp_Parcelas, CDS_TMP_Reboque, CDS_TMP_obsfisco,
                       CDS_TMP_obscont, CDS_TMP_DI, CDS_TMP_Adi})
        d->createDataSet();
}

bool TDM_NF_20::Conecta(bool valor, bool msg) { return DM_Bd().Conecta(valor, msg); }

// Opens a dataset for one parameter value, closing it first so that the query runs again. The
// other parameters keep what they had, so a query with several, such as CDS_XML or
// CDS_EnviaNota_GetProduto, needs the rest set beforehand.
void TDM_NF_20::Abrir(DataSet* ds, const QString& parametro, const QVariant& valor)
{
    ds->close();
    ds->setParam(parametro, valor);
    ds->open();
}

// Empties a copy by creating it again, the same call that criarCopias ends with. It is meant for
// those in-memory datasets, whose fields are already declared.
void TDM_NF_20::Esvaziar(DataSet* ds) { ds->createDataSet(); }

// Opens the documents list with an optional condition, given without the word WHERE; a blank one
// lists everything. The text goes into the SQL as it is, so values belong in params: "m.status =
// :s" with s set to "1" lists the sent notes. It can use the columns of m and c, but not
// f_tipo_nome or status_nome, since a WHERE cannot see select aliases.
void TDM_NF_20::AbrirGerencia(const QString& condicao, const QVariantMap& params)
{
    DataSet* ds = CDS_Gerencia_Movimentacao;
    ds->close();
    ds->setSql(condicao.trimmed().isEmpty() ? kGerencia : kGerencia + QStringLiteral(" WHERE ") + condicao);
    // The previous filter may have had other parameters, so its values are dropped before the new
    // ones are set.
    ds->clearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds->setParam(it.key(), it.value());
    ds->open();
}

// Gives the next number for a series, environment and model: one more than the largest of the two
// configured starting numbers and the highest number already used. With a starting number of 500
// and 731 as the highest used, the result is 732; with no note sent yet it is 501, so the
// configured value counts as already taken. The caller must have a transaction open on c and store
// the number before ending it, because the lock lasts only that long.
qint64 TDM_NF_20::GetNumeracaoNF(const QString& serie, const QString& ambiente, const QString& modelo,
                                 zel::db::Connection& c)
{
    // The parameter row is the lock every numbering takes: a second send waits here until the
    // first has stored its number (or given it up).
    const QVariantMap p{{QStringLiteral("serie"), serie},
                        {QStringLiteral("ambiente"), ambiente},
                        {QStringLiteral("modelo"), modelo}};
    // The value read is discarded; the statement is there for the row lock. It has to run before
    // the maximum is read, or two sends could see the same highest number and both take the next
    // one.
    Query::scalar(QStringLiteral("SELECT id FROM parametros WHERE id = 1 FOR UPDATE"), {}, c);
    // GREATEST returns NULL as soon as one argument is NULL, hence a COALESCE around each. Only
    // sent and cancelled notes count as having used a number, so a draft or a note with a
    // validation error does not push the sequence on. A cancelled note keeps its number for good.
    const QVariant v = Query::scalar(QStringLiteral(
        "SELECT CAST(1 + GREATEST("
        "COALESCE((SELECT nfe_ini_numero FROM parametros WHERE id = 1 AND nf_modelo = '55' "
        "AND nfe_ini_serie = :serie), 0), "
        "COALESCE((SELECT nf1_ini_numero FROM parametros WHERE id = 1 AND nf_modelo = '1' "
        "AND nf1_ini_serie = :serie), 0), "
        "COALESCE((SELECT MAX(numero) FROM nf_movimentacao WHERE status IN ('1', '3') AND ambiente = :ambiente "
        "AND serie = :serie AND modelo = :modelo AND f_emite_nota = 'S'), 0)) AS SIGNED)"),
        p, c);
    return v.toLongLong();
}

// Deletes every instalment of the document straight in the table. An open
// CDS_Movimentacao_Parcelas still has to be reopened to show it, and a document without
// instalments is not an error.
void TDM_NF_20::DeleteParcelas(int idMovimentacao)
{
    Query::execute(QStringLiteral("DELETE FROM nf_movimentacao_parcelas WHERE id_movimentacao = :id"),
                   {{kId, idMovimentacao}});
}

// Records on the document which financial title was generated for it. The row is updated directly,
// so a CDS_Movimentacao_MP already open keeps the old value until it is read again.
void TDM_NF_20::UpdateIdCaixa(int idMovimentacao, int idCaixa)
{
    Query::execute(QStringLiteral("UPDATE nf_movimentacao SET id_contas_pagar_receber = :id_caixa WHERE id = :id"),
                   {{kId, idMovimentacao}, {QStringLiteral("id_caixa"), idCaixa}});
}

// Cancels the instalments of a title that are not paid and returns the numbers of the paid ones,
// which it leaves as they are. With instalment 1 paid and 2 and 3 open, 2 and 3 become "Cancelado
// NF" and the result is "1". An empty result means that nothing was paid, or that the title has no
// instalments. The rows are read with FOR UPDATE, so inside the caller's transaction no payment
// can be recorded between the check and the update.
QStringList TDM_NF_20::CaixaCancela(int idCaixa)
{
    // Turning a paid instalment into "Cancelado NF" would take money really received out of the
    // statement and the day balances.
    Query q(QStringLiteral("SELECT id, numero, status FROM contas_pagar_receber_parcelas "
                           "WHERE id_contas_pagar_receber = :id_caixa ORDER BY numero, id FOR UPDATE"));
    q.bind(QStringLiteral("id_caixa"), idCaixa);
    q.exec();
    QStringList pagas;
    QList<qlonglong> abertas;
    while (q.next()) {
        const auto classe = zel::financeiro::ClasseDoStatus(q.value(QStringLiteral("status")).toString());
        // Instalments paid while in custody count as paid too, so both classes have to be tested.
        if (classe == zel::financeiro::ClasseStatus::Paga || classe == zel::financeiro::ClasseStatus::CustodiaPaga)
            pagas << q.value(QStringLiteral("numero")).toString();
        else
            abertas << q.value(kId).toLongLong();
    }
    // The ids are collected first and updated here, so that no update runs while the result of q
    // is still being read.
    for (const qlonglong id : abertas)
        Query::execute(QStringLiteral("UPDATE contas_pagar_receber_parcelas SET status = 'Cancelado NF' WHERE id = :id"),
                       {{kId, id}});
    return pagas;
}

// Works out the physical stock by adding up all movements of the product: entries of 10 and 5 and
// an exit of 3 give 12. A product without movements gives 0. VerificaEstoque takes its figure from
// the balance stored in the last movement instead, so the two are not the same calculation.
double TDM_NF_20::EstoqueVerifica(int idProduto)
{
    return Query::scalar(QStringLiteral("SELECT COALESCE(SUM(entrada_fisico), 0) - COALESCE(SUM(saida_fisico), 0) "
                                        "AS saldo_fisico FROM estoque_movimento WHERE id_produto = :id_produto"),
                         {{QStringLiteral("id_produto"), idProduto}})
        .toDouble();
}

// Returns the product's id and name with the balance written on its latest movement, rounded to
// four decimals. Among movements of the same date the highest id wins. A product without movements
// comes back with its name and a stock of 0, while an unknown id returns the structure as it was
// constructed, so callers can tell the two apart by the name.
TDM_NF_20::EstoqueProduto TDM_NF_20::VerificaEstoque(int idProduto)
{
    EstoqueProduto r;
    auto q = zel::db::AbrirConsulta(
        QStringLiteral("SELECT p.id, p.nome, ROUND(COALESCE((SELECT m.estoque_atual_fisico FROM estoque_movimento m "
                       "WHERE m.id_produto = p.id ORDER BY m.data DESC, m.id DESC LIMIT 1), 0), 4) AS estoque "
                       "FROM materia_prima p WHERE p.id = :id"),
        {{kId, idProduto}});
    if (!q->isEmpty()) {
        r.id = q->value(kId).toInt();
        r.nome = q->value(QStringLiteral("nome")).toString();
        r.estoque = q->value(QStringLiteral("estoque")).toDouble();
    }
    return r;
}

// Fills in the unit prices of the latest exit and the latest entry, counting only movements whose
// stock type has pri = 's'. Both arguments are overwritten, with 0 when there is no such movement.
// A latest movement with a null price also gives 0; the search does not go back to an older one.
void TDM_NF_20::UltimoPreco(int idProduto, double& venda, double& compra)
{
    // A column name cannot be bound as a parameter, so it is joined into the SQL. It must stay one
    // of the fixed names passed below and not come from input.
    auto ultimo = [idProduto](const QString& tipo, const QString& coluna) {
        return Query::scalar(
                   QStringLiteral("SELECT ROUND(COALESCE((SELECT m.") + coluna +
                       QStringLiteral(" FROM estoque_movimento m JOIN estoque_tipo t ON t.id = m.id_tipo "
                                      "WHERE m.id_produto = :id AND t.pri = 's' AND t.tipo = :tipo "
                                      "ORDER BY m.data DESC, m.id DESC LIMIT 1), 0), 4)"),
                   {{kId, idProduto}, {QStringLiteral("tipo"), tipo}})
            .toDouble();
    };
    venda = ultimo(QStringLiteral("Saida"), QStringLiteral("saida_uni_financeiro"));
    compra = ultimo(QStringLiteral("Entrada"), QStringLiteral("entrada_uni_financeiro"));
}

// Returns the price as a variant so that the caller can tell a product without a price in this
// table, which gives a null value, from one priced at zero. Converting it to a number without
// checking would lose that difference.
QVariant TDM_NF_20::TabelaPrecoItem(int idProduto, int idTabelaPreco)
{
    return Query::scalar(QStringLiteral("SELECT preco_venda FROM tabela_preco_itens WHERE id_produto = :id_produto "
                                        "AND id_tabela_preco = :id_tabela_preco"),
                         {{QStringLiteral("id_produto"), idProduto}, {QStringLiteral("id_tabela_preco"), idTabelaPreco}});
}

// Records a stock movement through the stored procedure. In spite of the name it takes entry
// amounts as well as exit amounts, each with its unit price. Nothing is checked here, so the
// caller decides the direction and whether there is enough stock.
void TDM_NF_20::EstoqueBaixa(int idProduto, double entradaFisico, double saidaFisico, double entradaUni,
                             double saidaUni, int idClienteFornecedor, int idNf, int idTipo)
{
    Query::execute(QStringLiteral("CALL estoque_movimento_pro(:p_id_produto, :p_entrada_fisico, :p_saida_fisico, "
                                  ":p_entrada_uni_financeiro, :p_saida_uni_financeiro, :p_id_cliente_fornecedor, "
                                  ":p_id_nf, :p_id_tipo)"),
                   {{QStringLiteral("p_id_produto"), idProduto},
                    {QStringLiteral("p_entrada_fisico"), entradaFisico},
                    {QStringLiteral("p_saida_fisico"), saidaFisico},
                    {QStringLiteral("p_entrada_uni_financeiro"), entradaUni},
                    {QStringLiteral("p_saida_uni_financeiro"), saidaUni},
                    {QStringLiteral("p_id_cliente_fornecedor"), idClienteFornecedor},
                    {QStringLiteral("p_id_nf"), idNf},
                    {QStringLiteral("p_id_tipo"), idTipo}});
}

// Hands the note's XML to the stored procedure. The text is passed as bytes, so its encoding is
// not converted on the way through a QString. CDS_XML looks notes up by number and series, so
// these must be the ones the note was issued with.
void TDM_NF_20::SetXml(const QString& chave, const QByteArray& xml, int numero, int serie)
{
    Query::execute(QStringLiteral("CALL nf_xml_pro(:p_chave, :p_xml_nf, :p_numero, :p_serie)"),
                   {{QStringLiteral("p_chave"), chave},
                    {QStringLiteral("p_xml_nf"), xml},
                    {QStringLiteral("p_numero"), numero},
                    {QStringLiteral("p_serie"), serie}});
}

// Creates the module on the first call and returns the same one from then on, so all callers share
// its datasets, including their parameters, filters and current rows.
TDM_NF_20& DM_NF_20()
{
    static std::unique_ptr<TDM_NF_20> dm;
    if (!dm)
        dm = std::make_unique<TDM_NF_20>();
    return *dm;
}

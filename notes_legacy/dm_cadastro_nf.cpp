/*
 * Holds the datasets behind the tax registration screens and a few direct look-ups. The
 * constructor gives each dataset its select and, through cadeia, the table and key that posts and
 * deletes are written by; it opens none of them, so a screen opens its list itself, for instance
 * with Reabrir. Datasets made without cadeia have only a select and serve pickers, look-ups and
 * the NCM search, whose SQL FiltrarNCM rewrites in place. ModalidadeEmpresa and RegraNcmExiste use
 * no dataset and ask the server on each call. The screens share one instance through
 * DM_CadastroNF, so a filter or an open list left by one is what the next one finds.
 */
#include "notes_legacy/dm_cadastro_nf.h"

#include "app/config/pesquisa_sql.h"
#include "app/db/dm_bd.h"
#include "platform/db/connection.h"

#include <memory>

using zel::db::DataSet;
using zel::db::Query;

namespace {

// A registration chain: rows found by key when written, every post and delete applied at once,
// then the list read again so it shows the rows in the query's order. A failure to apply reaches
// the screen that posted and the change stays pending.
DataSet* cadeia(QObject* dono, const QString& sql, const QString& tabela, const QStringList& chave,
                const QString& autoInc = {})
{
    auto* ds = new DataSet(dono);
    ds->setSql(sql);
    ds->setUpdateTable(tabela, chave);
    // Left unset for the tables whose key is a code of its own, such as cst, codigo or uf, because
    // there the server generates no value to read back.
    if (!autoInc.isEmpty())
        ds->setAutoIncField(autoInc);
    ds->setApplyOnPost(true, true);
    ds->setApplyOnDelete(true);
    return ds;
}

} // namespace

TDM_CadastroNF::TDM_CadastroNF(QObject* parent) : QObject(parent)
{
    const QStringList id{QStringLiteral("id")};
    CDS_NCM = cadeia(this,
        QStringLiteral("SELECT id, codigo, descricao, NCM_TRT_ID_SAIDA, NCM_TRT_ID_ENTRADA, NCM_TCI_ID_SAIDA, "
                       "NCM_TCI_ID_ENTRADA FROM nf_ncm"),
        QStringLiteral("nf_ncm"), id, QStringLiteral("id"));
    // The state's name comes from the join and is never written: only nf_detalhes_trib columns.
    CDS_DetalhesTributacao = cadeia(this,
        QStringLiteral("SELECT d.id, d.uf, d.aliquota_icms, d.aliq_interna, d.incentivo_icms, d.texto_inc_icms, "
                       "d.repasse_icms, d.icms_frete, d.perc_seguro, d.perc_seguro_dentro, d.trib_icms_red, "
                       "d.convenio_sub, d.reg_conv_subst, d.margem_lucro, d.red_base_icms, d.texto_sub, "
                       "d.ie_substituto, e.nome FROM nf_detalhes_trib d LEFT JOIN estados e ON e.uf = d.uf "
                       "ORDER BY d.uf"),
        QStringLiteral("nf_detalhes_trib"), {QStringLiteral("uf")});
    CDS_Tributacao = cadeia(this, QStringLiteral("SELECT id, descricao FROM nf_tributacao"),
                            QStringLiteral("nf_tributacao"), id, QStringLiteral("id"));
    // The cst code is itself the key that finds the row, so no auto-increment column is passed;
    // nf_cfop below works the same way with codigo.
    CDS_CST = cadeia(this, QStringLiteral("SELECT cst, descricao, f_tipocst, f_calcula FROM nf_cst"),
                     QStringLiteral("nf_cst"), {QStringLiteral("cst")});
    CDS_Operacao = cadeia(this,
        QStringLiteral("SELECT id, tipo, f_ativo, descricao_op, f_calc_custo, f_atualiza_estoque, cfop_dentro, "
                       "cfop_fora, cfop_exterior, id_cts, csosn, id_cst_pis, id_cst_cofins, cod_trib_icms, "
                       "cod_trib_ipi, cod_trib_iss, cod_trib_pis, cod_trib_cofins, flag_zf, flag_red_icms, "
                       "rec_ant_icms, flag_frete_cif, flag_sub_trib, sub_trib_ant, flag_nf_compl, flag_nf_ajuste, "
                       "flag_consumo, flag_comissao, flag_estoque, texto_legal, situacao, f_movimenta_caixa, f_emite_nota, "
                       "f_calc_icms FROM nf_operacao "
                       "ORDER BY f_ativo, tipo"),
        QStringLiteral("nf_operacao"), id, QStringLiteral("id"));
    CDS_CFOP = cadeia(this,
        QStringLiteral("SELECT codigo, nat_op, tipo, tp_oper, atuliza_est, ATUALIZAR_ESTOQUE FROM nf_cfop "
                       "ORDER BY codigo"),
        QStringLiteral("nf_cfop"), {QStringLiteral("codigo")});
    CDS_OBS = cadeia(this, QStringLiteral("SELECT id, descricao FROM nf_adicional ORDER BY id"),
                     QStringLiteral("nf_adicional"), id, QStringLiteral("id"));

    // From here on the datasets get no update table or key, as they are only read.
    CDS_Filtro_CFOP = new DataSet(this);
    CDS_Filtro_CFOP->setSql(QStringLiteral("SELECT codigo, nat_op, tipo FROM nf_cfop ORDER BY codigo"));
    // This starting select has no condition, so until the first filter the search lists the whole
    // of nf_ncm.
    CDS_PESQUISA = new DataSet(this);
    CDS_PESQUISA->setSql(QStringLiteral("Select codigo, descricao from nf_ncm"));

    auto consulta = [this](const QString& sql) {
        auto* ds = new DataSet(this);
        ds->setSql(sql);
        return ds;
    };
    // The four look-ups list active rules only ('A'), split by kind ('S' and 'E'). An NCM row may
    // still hold the id of a rule since made inactive, and that id will not be found here.
    CDS_TributacaoSaida = consulta(QStringLiteral(
        "SELECT TRT_ID, TRT_DESCRICAO FROM TRIBUTACAO WHERE TRT_TIPO = 'S' AND TRT_SITUACAO = 'A' ORDER BY TRT_DESCRICAO"));
    CDS_TributacaoEntrada = consulta(QStringLiteral(
        "SELECT TRT_ID, TRT_DESCRICAO FROM TRIBUTACAO WHERE TRT_TIPO = 'E' AND TRT_SITUACAO = 'A' ORDER BY TRT_DESCRICAO"));
    CDS_TribCustICMSSaida = consulta(QStringLiteral("SELECT TCI_ID, TCI_DESCRICAO FROM TRIBUTACAO_CUST_ICMS "
                                                    "WHERE TCI_TIPO = 'S' AND TCI_SITUACAO = 'A' ORDER BY TCI_DESCRICAO"));
    CDS_TribCustICMSEntrada = consulta(QStringLiteral("SELECT TCI_ID, TCI_DESCRICAO FROM TRIBUTACAO_CUST_ICMS "
                                                      "WHERE TCI_TIPO = 'E' AND TCI_SITUACAO = 'A' ORDER BY TCI_DESCRICAO"));
}

bool TDM_CadastroNF::Conecta(bool valor, bool msg)
{
    return DM_Bd().Conecta(valor, msg);
}

void TDM_CadastroNF::Reabrir(DataSet* ds)
{
    ds->close();
    ds->open();
}

void TDM_CadastroNF::FiltrarNCM(bool porCodigo, const QString& codigo, bool porDescricao, const QString& descricao)
{
    // With neither flag set the SQL and parameters of the previous search stay, so the call
    // repeats that search instead of listing everything.
    if (porCodigo || porDescricao) {
        // The condition that is always true lets both filters be appended with "and", whichever of
        // them are used.
        QString sql = QStringLiteral("Select codigo, descricao from nf_ncm where 1 = 1");
        CDS_PESQUISA->close();
        // Drops the values of the previous search, which may have used a parameter that the new
        // SQL does not name.
        CDS_PESQUISA->clearParams();
        if (porCodigo) {
            sql += QStringLiteral(" and codigo LIKE :codigo ESCAPE '\\\\'");
            CDS_PESQUISA->setParam(QStringLiteral("codigo"), PadraoContem(codigo));
        }
        if (porDescricao) {
            // The ordering is appended with this condition, so it must remain the last piece of
            // the SQL. The four backslashes here reach the server as two, which MySQL reads as one
            // escape character.
            sql += QStringLiteral(" and UPPER(descricao) LIKE :descricao ESCAPE '\\\\' order by descricao");
            CDS_PESQUISA->setParam(QStringLiteral("descricao"), PadraoContem(descricao.toUpper()));
        }
        CDS_PESQUISA->setSql(sql);
    }
    Reabrir(CDS_PESQUISA);
}

QString TDM_CadastroNF::ModalidadeEmpresa()
{
    const QVariant v = Query::scalar(QStringLiteral("SELECT p_modalidade FROM empresa LIMIT 1"));
    // A missing company row and a null column both end up as an empty string.
    return v.isNull() ? QString() : v.toString().trimmed();
}

bool TDM_CadastroNF::RegraNcmExiste(const QString& uf, const QString& ncm)
{
    // Selecting the constant 1 makes the answer depend on the row alone: a match gives a valid
    // value, whatever its columns hold, and no match an invalid one.
    return Query::scalar(QStringLiteral("SELECT 1 FROM nf_ncm_uf WHERE uf = :uf AND classif_fiscal = :ncm LIMIT 1"),
                         {{QStringLiteral("uf"), uf}, {QStringLiteral("ncm"), ncm}})
        .isValid();
}

// The module is built on the first call and reused afterwards. It has no parent, so the unique_ptr
// is its only owner, and it in turn owns the datasets as their parent.
TDM_CadastroNF& DM_CadastroNF()
{
    static std::unique_ptr<TDM_CadastroNF> dm;
    if (!dm)
        dm = std::make_unique<TDM_CadastroNF>();
    return *dm;
}

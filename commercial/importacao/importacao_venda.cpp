#include "commercial/importacao/importacao_venda.h"

#include "app/util_sequencias.h"
#include "commercial/pedido/dm_manutencao_comercial.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

using zel::db::DataSet;
using zel::db::Query;

namespace importacao {

namespace {

zel::ui::Dialogs& dlg()
{
    return zel::ui::Dialogs::instance();
}

// The next key from the counter, inside the import's unit of work: a key already in the table
// (stored without the counter) makes the unit run again with the counter moved past it.
int sequencia(const QString& nome, const QString& tabela, const QString& coluna)
{
    return TUtil::ProximoCodigo(zel::db::Connection::shared(), nome, tabela, coluna);
}

double somaGrade(DataSet& g, int item)
{
    double s = 0;
    for (int i = 0; i < g.recordCount(); ++i)
        if (g.valueAt(i, QStringLiteral("CodigoItem")).toInt() == item)
            s += g.valueAt(i, QStringLiteral("Quantidade")).toDouble();
    return s;
}

bool temGrade(DataSet& g, int item)
{
    for (int i = 0; i < g.recordCount(); ++i)
        if (g.valueAt(i, QStringLiteral("CodigoItem")).toInt() == item)
            return true;
    return false;
}

// CarregarGradePadrao: the cells left to invoice of the item.
void carregarGradePadrao(DataSet& g, int item)
{
    auto resto = DMManutencaoComercial().GetVendaItemGradeImportarDefault(item);
    for (int i = 0; i < resto->recordCount(); ++i) {
        g.append();
        g.setValue(QStringLiteral("CodigoItem"), item);
        g.setValue(QStringLiteral("Linha"), resto->valueAt(i, QStringLiteral("Linha")));
        g.setValue(QStringLiteral("Coluna"), resto->valueAt(i, QStringLiteral("Coluna")));
        g.setValue(QStringLiteral("Quantidade"), resto->valueAt(i, QStringLiteral("Quantidade")));
        g.post();
    }
}

QString fmt2(double v)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2);
}

} // namespace

QList<ItemSelecionado> ItensSelecionados(DataSet& itens, const QList<int>& linhas)
{
    QList<ItemSelecionado> r;
    QList<int> ordem = linhas;
    std::sort(ordem.begin(), ordem.end());
    for (int l : ordem) {
        ItemSelecionado s;
        s.VNI_ID = itens.valueAt(l, QStringLiteral("VNI_ID")).toInt();
        s.VNI_ITEM = itens.valueAt(l, QStringLiteral("VNI_ITEM")).toInt();
        s.PTR_TIPO_TRIBUTACAO = itens.valueAt(l, QStringLiteral("PTR_TIPO_TRIBUTACAO")).toInt();
        s.PTR_NOME = itens.valueAt(l, QStringLiteral("PTR_NOME")).toString();
        s.PTR_UTILIZAR_GRADE = itens.valueAt(l, QStringLiteral("PTR_UTILIZAR_GRADE")).toString();
        s.VNI_QUANTIDADE = itens.valueAt(l, QStringLiteral("VNI_QUANTIDADE")).toDouble();
        r << s;
    }
    return r;
}

int GetNotaFiscalUltimoItem(int codigoNotaFiscal)
{
    return Query::scalar(QStringLiteral("SELECT COALESCE(MAX(NFI_NITEM), 0) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :id"),
                         {{QStringLiteral("id"), codigoNotaFiscal}})
        .toInt();
}

int InserirNF(int codigoVenda)
{
    auto v = DMManutencaoComercial().GetVenda(codigoVenda);
    if (v->isEmpty())
        throw zel::db::DbError(QStringLiteral("Pedido de venda %1 não encontrado.").arg(codigoVenda));
    DataSet par;
    par.setSql(QStringLiteral("SELECT * FROM PARAMETRO_NOTA_FISCAL ORDER BY PNF_ID LIMIT 1"));
    par.open();
    auto p = [&](const char* c) { return par.isEmpty() ? QVariant() : par.value(QLatin1String(c)); };
    const int tpnf = par.isEmpty() ? 1 : p("PNF_TPNF").toInt();
    const int id = sequencia(QStringLiteral("GEN_NOTA_FISCAL_ID"), QStringLiteral("NOTA_FISCAL"), QStringLiteral("NFE_ID"));
    QVariant transp = v->value(QStringLiteral("VND_PRT_TRANSPORTADORA_ID"));
    if (transp.toInt() <= 0)
        transp = QVariant(QMetaType::fromType<int>());
    Query::execute(
        QStringLiteral("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_SERIE, NFE_MOD, NFE_TPNF, NFE_TPEMIS, NFE_FINNFE, NFE_IDDEST, "
                       "NFE_INDFINAL, NFE_INDPRES, NFE_INDPAG, NFE_CFOP, NFE_DEMI, NFE_DSAIENT, NFE_PRT_ID, "
                       "NFE_VENDEDOR_PRT_ID, NFE_COMPRA_XPED, NFE_TRANSP_MODFRETE, NFE_TRANSP_PRT_ID, NFE_TIPO_CADASTRO, "
                       "NFE_STATUS, NFE_CRIADO_EM) VALUES (:id, :serie, :mod, :tpnf, :tpemis, :finnfe, :iddest, :indfinal, "
                       ":indpres, :indpag, :cfop, CURDATE(), CURDATE(), :prt, :fun, :xped, :frete, :transp, 'M', :status, NOW())"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("serie"), p("PNF_SERIE")},
         {QStringLiteral("mod"), par.isEmpty() ? QVariant(QStringLiteral("55")) : p("PNF_MOD")},
         {QStringLiteral("tpnf"), tpnf},
         {QStringLiteral("tpemis"), p("PNF_TPEMIS")},
         {QStringLiteral("finnfe"), p("PNF_FINNFE")},
         {QStringLiteral("iddest"), p("PNF_IDDEST")},
         {QStringLiteral("indfinal"), p("PNF_INDFINAL")},
         {QStringLiteral("indpres"), p("PNF_INDPRES")},
         {QStringLiteral("indpag"), p("PNF_INDPAG")},
         {QStringLiteral("cfop"), p("PNF_CFOP")},
         {QStringLiteral("prt"), v->value(QStringLiteral("VND_PRT_CLIENTE_ID"))},
         {QStringLiteral("fun"), v->value(QStringLiteral("VND_FUN_ID"))},
         {QStringLiteral("xped"), QString::number(codigoVenda)},
         {QStringLiteral("frete"), v->value(QStringLiteral("VND_TIPO_FRETE"))},
         {QStringLiteral("transp"), transp},
         {QStringLiteral("status"), tpnf < 2 ? QStringLiteral("A") : QStringLiteral("F")}});
    return id;
}

void InserirNFItens(int codigoNF, int codigoVendaItem, double quantidade, int numeroItem, int tipoNF,
                    const QString& ufDestinatario, const QString& utilizarGrade, DataSet& gradeImportar)
{
    Q_UNUSED(tipoNF);
    Q_UNUSED(ufDestinatario);
    auto vi = DMManutencaoComercial().GetVendaItem(codigoVendaItem);
    if (vi->isEmpty())
        throw zel::db::DbError(QStringLiteral("Item do pedido %1 não encontrado.").arg(codigoVendaItem));
    auto c = [&](const char* n) { return vi->value(QLatin1String(n)); };
    // The item's surcharge is spread over the quantity taken.
    const double unit = c("VNI_VALOR_UNITARIO").toDouble() + (quantidade != 0 ? c("VNI_ACRESCIMO").toDouble() / quantidade : 0);
    const int id = sequencia(QStringLiteral("GEN_NOTA_FISCAL_ITEM_ID"), QStringLiteral("NOTA_FISCAL_ITEM"), QStringLiteral("NFI_ID"));
    Query::execute(
        QStringLiteral("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID, NFI_NITEM, NFI_PRD_ID, NFI_NCM, NFI_UCOM, NFI_QCOM, "
                       "NFI_VUNCOM, NFI_VPROD, NFI_UTRIB, NFI_QTRIB, NFI_VUNTRIB, NFI_VFRETE, NFI_VSEG, NFI_VDESC, NFI_VOUTRO, "
                       "NFI_INDTOT, NFI_INFADPROD, NFI_ATUALIZAR_ESTOQUE, NFI_VNI_ID, NFI_COR, NFI_TAMANHO, NFI_TIPO_TRIBUTACAO, "
                       "NFI_CRIADO_EM) SELECT :id, :nf, :nitem, m.id, m.PTR_NCM, m.uni_medida, :q, :vu, :vprod, m.uni_medida, :q2, "
                       ":vu2, :frete, :seg, :desc, :outro, 1, :obs, 'S', :vni, :cor, :tam, m.PTR_TIPO_TRIBUTACAO, NOW() "
                       "FROM materia_prima m WHERE m.id = :prd"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("nf"), codigoNF},
         {QStringLiteral("nitem"), numeroItem},
         {QStringLiteral("q"), quantidade},
         {QStringLiteral("q2"), quantidade},
         {QStringLiteral("vu"), unit},
         {QStringLiteral("vu2"), unit},
         {QStringLiteral("vprod"), std::round(quantidade * unit * 100) / 100},
         {QStringLiteral("frete"), c("VNI_FRETE")},
         {QStringLiteral("seg"), c("VNI_SEGURO")},
         {QStringLiteral("desc"), c("VNI_DESCONTO")},
         {QStringLiteral("outro"), c("VNI_OUTROS")},
         {QStringLiteral("obs"), c("VNI_OBSERVACAO")},
         {QStringLiteral("vni"), codigoVendaItem},
         {QStringLiteral("cor"), c("VNI_COR")},
         {QStringLiteral("tam"), c("VNI_TAMANHO")},
         {QStringLiteral("prd"), c("VNI_PTR_ID")}});
    if (utilizarGrade != QLatin1String("S"))
        return;
    for (int i = 0; i < gradeImportar.recordCount(); ++i) {
        if (gradeImportar.valueAt(i, QStringLiteral("CodigoItem")).toInt() != codigoVendaItem)
            continue;
        Query::execute(QStringLiteral("INSERT INTO NOTA_FISCAL_ITEM_GRADE (NIG_NFI_ID, NIG_GRL_LINHA_ID, NIG_GRL_COLUNA_ID, "
                                      "NIG_QUANTIDADE) VALUES (:i, :l, :c, :q)"),
                       {{QStringLiteral("i"), id},
                        {QStringLiteral("l"), gradeImportar.valueAt(i, QStringLiteral("Linha"))},
                        {QStringLiteral("c"), gradeImportar.valueAt(i, QStringLiteral("Coluna"))},
                        {QStringLiteral("q"), gradeImportar.valueAt(i, QStringLiteral("Quantidade"))}});
    }
}

bool ImportarItens(Importacao& imp, int codigoVenda, const QString& estadoCliente, const QList<ItemSelecionado>& itens,
                   DataSet& gradeImportar)
{
    if (imp.FTipoNF == TTipoNF::tnfNFS)
        for (const auto& i : itens)
            if (i.PTR_TIPO_TRIBUTACAO == 0) {
                dlg().warning(QStringLiteral("É necessário selecionar um item da venda que refere-se ao ISSQN."));
                throw zel::ui::SilentAbort();
            }
    if (itens.isEmpty()) {
        dlg().message(QStringLiteral("Mensagem do Sistema"),
                      QStringLiteral("É necessário selecionar um item do pedido para que seja importado para a Nota "
                                     "Fiscal. "),
                      zel::ui::Icon::Warning, zel::ui::BtnOk);
        throw zel::ui::SilentAbort();
    }
    if (estadoCliente.trimmed().isEmpty()) {
        dlg().message(QStringLiteral("Mensagem do Sistema"),
                      QStringLiteral("O Cliente está sem o estado cadastrado. Favor verificar pois influencia na "
                                     "tributação.\rOperação não realizada."),
                      zel::ui::Icon::Warning, zel::ui::BtnOk);
        throw zel::ui::SilentAbort();
    }
    // ConferirGradesImportacao.
    QString problemas;
    for (const auto& i : itens) {
        if (i.PTR_UTILIZAR_GRADE != QLatin1String("S"))
            continue;
        if (!temGrade(gradeImportar, i.VNI_ID))
            carregarGradePadrao(gradeImportar, i.VNI_ID);
        const double soma = somaGrade(gradeImportar, i.VNI_ID);
        if (std::fabs(soma - i.VNI_QUANTIDADE) > 1e-9)
            problemas += QStringLiteral("Item: ") + QStringLiteral("%1").arg(i.VNI_ITEM, 6, 10, QLatin1Char('0')) +
                         QStringLiteral(" - ") + i.PTR_NOME + QStringLiteral(" - Quantidade a importar: [") +
                         fmt2(i.VNI_QUANTIDADE) + QStringLiteral("]") + QStringLiteral(" - Quantidade na grade: [") +
                         fmt2(soma) + QStringLiteral("]") + QLatin1Char('\r');
    }
    if (!problemas.isEmpty()) {
        dlg().information(QStringLiteral("Foram encontrados alguns problemas na definição da grade de alguns itens. "
                                         "Favor verificar: \r") +
                          problemas);
        throw zel::ui::SilentAbort();
    }
    int nota = imp.FCodigoNotaFiscal;
    try {
        zel::db::runUnit(zel::db::Connection::shared(), [&] {
            if (imp.FTipoNF == TTipoNF::tnfNF) {
                int numero = 0;
                if (imp.FCodigoParticipante < 1)
                    nota = InserirNF(codigoVenda);
                else
                    numero = GetNotaFiscalUltimoItem(nota);
                const int tpnf = Query::scalar(QStringLiteral("SELECT NFE_TPNF FROM NOTA_FISCAL WHERE NFE_ID = :id"),
                                               {{QStringLiteral("id"), nota}})
                                     .toInt();
                for (const auto& i : itens)
                    InserirNFItens(nota, i.VNI_ID, i.VNI_QUANTIDADE, ++numero, tpnf, estadoCliente, i.PTR_UTILIZAR_GRADE,
                                   gradeImportar);
            }
            DMManutencaoComercial().AtualizarStatusVendaPorVenda(codigoVenda, false);
            DMManutencaoComercial().AtualizarStatusVendaItemPorVenda(codigoVenda, false);
        });
    } catch (const zel::ui::SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        dlg().warning(QStringLiteral("Não foi possível importar o item da Venda/Pedido para a Nota Fiscal. Motivo: ") +
                      QString::fromUtf8(e.what()));
        throw zel::ui::SilentAbort();
    }
    imp.FCodigoNotaFiscal = nota;
    dlg().information(QStringLiteral("Venda/Pedido importado para a Nota Fiscal com sucesso!"));
    return true;
}

} // namespace importacao

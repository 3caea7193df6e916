/*
 * Prices the items of an outgoing note, sums them into the note's totals, checks the document and
 * stores it. CalculaItemNotaSaida fills a result that GravarCalculoItem copies to the item row,
 * and CalculaTotaisNotaSaida then sums the rows into the note map. Valida compares those totals
 * with the rows again, so it belongs after the last change to items or instalments. Salvar does
 * not call Valida: it checks stock, spreads freight and other expenses over the items, and writes
 * header, items, stock exits, receivable and instalments in one unit of work. The generated ids go
 * back into the document once that unit has succeeded.
 */
#include "notes_legacy/documento_saida.h"

#include "app/core/sistema_global.h"
#include "notes_legacy/dm_nf_20.h"
#include "notes_legacy/linhas_nf20.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/text/texto.h"
#include "stock/dm_estoque.h"

#include <QDate>
#include <QStringList>

#include <cmath>
#include <exception>

using zel::db::Connection;
using zel::db::DataSet;
using zel::db::Query;

namespace {
// One column name shared by the note map, the receivable title and its instalments.
const QString kNumero = QStringLiteral("numero");

// A key missing from the map, or text that is not a number, counts as 0, so a total that was never
// filled in is compared as 0 by Valida.
double num(const QVariantMap& m, const char* campo) { return m.value(QLatin1String(campo)).toDouble(); }

// Sums a column over every row of a dataset.
double soma(const DataSet& ds, const QString& campo)
{
    // Reads by row index, so the dataset's current row does not move. Null values add 0 and an
    // empty dataset gives 0.
    double s = 0;
    for (int i = 0; i < ds.recordCount(); ++i)
        s += ds.valueAt(i, campo).toDouble();
    return s;
}

// Amounts are kept to the cent; comparing the sums of doubles exactly would refuse a split such as
// 33.33 + 33.33 + 33.34 against 100. Both are taken at the cent by the one rounding, so a total
// typed as 14,545 is the 14,55 its instalments were split from (a binary rounding would make it
// 14,54).
bool mesmoValor(double a, double b) { return zel::texto::EmCentavos(a) == zel::texto::EmCentavos(b); }

// Text made only of spaces counts as blank, but a number 0 does not, because its text is "0". That
// is why Valida tests ids with toInt() <= 0 instead.
bool vazio(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }
} // namespace

// Fills r with the item's total, freight, discount and, for a taxed operation, its ICMS rate. The
// product id and the flag are ignored; the rate lookup goes by codigoProduto. No tax amounts are
// computed here, so those fields keep the defaults of TOBJ_CST.
void CalculaItemNotaSaida(const QString& /*idProduto*/, const QString& codigoProduto, int idCliente, double frete,
                          double precoUnitario, double desconto, double quantidade, const QString& /*flag*/,
                          const QString& idOperacao, TOBJ_CST& r)
{
    // Clears whatever the caller left in r, so a rate from an earlier item cannot survive when the
    // operation is not taxed.
    r = TOBJ_CST{};
    TDM_NF_20& dm = DM_NF_20();
    // Both queries are datasets of the shared data module, so each call replaces the operation and
    // client that were loaded there before.
    TDM_NF_20::Abrir(dm.CDS_EnviaNota_GetOperacao, QStringLiteral("pid"), idOperacao);
    TDM_NF_20::Abrir(dm.CDS_EnviaNota_Clientes, QStringLiteral("id"), idCliente);

    // The discount is taken per unit, before multiplying: a price of 10 with discount 1 and
    // quantity 3 gives (10 - 1) * 3 = 27. The result is not rounded.
    r.F_totalIten = (precoUnitario - desconto) * quantidade;
    r.F_vlrFrete = frete;
    r.F_desconto = desconto;

    DataSet* op = dm.CDS_EnviaNota_GetOperacao;
    DataSet* cli = dm.CDS_EnviaNota_Clientes;
    // The rate is looked up only when the operation exists and its cod_trib_icms is exactly
    // "Tributado"; otherwise F_aliquota stays at its default.
    if (!op->isEmpty() && op->value(QStringLiteral("cod_trib_icms")).toString() == QLatin1String("Tributado")) {
        auto texto = [](DataSet* ds, const char* campo) {
            return ds->isEmpty() ? QString() : ds->value(QLatin1String(campo)).toString();
        };
        // An unknown client does not stop the lookup: its state and flags are passed as empty
        // text.
        r.F_aliquota = Sistema_Global().verifica_aliquota_icms(
            1, texto(cli, "uf"), codigoProduto, texto(cli, "consumidor_final"), texto(op, "flag_consumo"),
            texto(op, "flag_zf"), texto(cli, "contribuinte_icms"));
    }
}

// Overwrites every listed column, including those CalculaItemNotaSaida left at their defaults, so
// tax amounts already on the row are lost unless r carries them. The row is neither put into edit
// state nor posted here; that is up to the caller.
void GravarCalculoItem(DataSet& item, const TOBJ_CST& r)
{
    item.setValue(QStringLiteral("valor_icms"), r.F_valorIcms);
    item.setValue(QStringLiteral("cst"), r.F_cst);
    item.setValue(QStringLiteral("alicota_icms"), r.F_aliquota);
    item.setValue(QStringLiteral("valor_ipi"), r.F_vlrIpi);
    item.setValue(QStringLiteral("alicota_ipi"), r.F_aliIpi);
    item.setValue(QStringLiteral("valor_total"), r.F_totalIten);
    item.setValue(QStringLiteral("base_calc_icms"), r.F_bCalcIcms);
    item.setValue(QStringLiteral("ncm_sh"), r.F_ncm);
    item.setValue(QStringLiteral("valor_icms_st"), r.F_IcmSt);
    item.setValue(QStringLiteral("base_calc_icms_st"), r.F_bCalcIcmSt);
    item.setValue(QStringLiteral("frete"), r.F_vlrFrete);
    item.setValue(QStringLiteral("desconto"), r.F_desconto);
    item.setValue(QStringLiteral("alic_icms_st"), r.f_alic_icms_st);
    item.setValue(QStringLiteral("valor_pis"), r.F_pis);
    item.setValue(QStringLiteral("valor_cofins"), r.F_cofins);
}

// Replaces the total entries of the note map with sums over the item rows and leaves its other
// keys alone. Since freight and other expenses are also taken from the rows, values typed only in
// the header are overwritten.
void CalculaTotaisNotaSaida(const DataSet& itens, QVariantMap& nota)
{
    const double produtos = soma(itens, QStringLiteral("valor_total"));
    const double ipi = soma(itens, QStringLiteral("valor_ipi"));
    const double outras = soma(itens, QStringLiteral("outras_despesas"));
    const double st = soma(itens, QStringLiteral("valor_icms_st"));
    const double frete = soma(itens, QStringLiteral("frete"));
    const double desconto = soma(itens, QStringLiteral("desconto"));
    nota[QStringLiteral("valor_icms")] = soma(itens, QStringLiteral("valor_icms"));
    nota[QStringLiteral("base_calc_icms")] = soma(itens, QStringLiteral("base_calc_icms"));
    nota[QStringLiteral("base_calc_icms_sub")] = soma(itens, QStringLiteral("base_calc_icms_st"));
    nota[QStringLiteral("valor_icms_sub")] = st;
    nota[QStringLiteral("valor_ipi")] = ipi;
    nota[QStringLiteral("valor_total_produtos")] = produtos;
    nota[QStringLiteral("valor_frete")] = frete;
    nota[QStringLiteral("desconto")] = desconto;
    nota[QStringLiteral("outras_despesas")] = outras;
    nota[QStringLiteral("valor_pis")] = soma(itens, QStringLiteral("valor_pis"));
    nota[QStringLiteral("valor_cofins")] = soma(itens, QStringLiteral("valor_cofins"));
    // Items carry no insurance, so the header's amount is reset to 0 and does not enter the total
    // below.
    nota[QStringLiteral("valor_seguro")] = 0.0;
    // With products 100, IPI 5, other expenses 2, ICMS ST 3, freight 10 and no discount, the note
    // total is 120. ICMS, PIS and COFINS are stored but not added.
    nota[QStringLiteral("valor_total_nota")] = produtos + ipi + outras + st + frete - desconto;
}

namespace saida {

// Returns the first refusal found, or an empty string when the document may be saved. The four
// totals are compared to the cent first, each returning at once; missing fields are looked at only
// when all four agree.
QString Valida(const Documento& d, const DataSet& itens, const DataSet& parcelas)
{
    const QVariantMap& n = d.nota;
    if (!mesmoValor(soma(parcelas, QStringLiteral("valor")), num(n, "valor_total_nota")))
        return QStringLiteral("Total das parcelas não confere com o total da nota!");
    if (!mesmoValor(soma(itens, QStringLiteral("base_calc_icms")), num(n, "base_calc_icms")))
        return QStringLiteral("Total de Base de Calculo do ICMS não confere com o total de itens!");
    if (!mesmoValor(soma(itens, QStringLiteral("valor_icms")), num(n, "valor_icms")))
        return QStringLiteral("Total do Valor de ICMS não confere com o total de itens!");
    if (!mesmoValor(soma(itens, QStringLiteral("valor_total")), num(n, "valor_total_produtos")))
        return QStringLiteral("Total Total dos Produtos não confere com o total de itens!");

    // Unlike the checks above, the missing entries are gathered so the user sees them in a single
    // message.
    QString lista;
    if (vazio(n.value(kNumero)))
        lista += QStringLiteral("Numero da nota, ");
    if (vazio(n.value(QStringLiteral("serie"))))
        lista += QStringLiteral("Serie, ");
    if (vazio(n.value(QStringLiteral("chave"))))
        lista += QStringLiteral("chave, ");
    if (n.value(QStringLiteral("id_cliente_fornecedor")).toInt() <= 0)
        lista += QStringLiteral("Cliente/Fornecedor, ");
    if (vazio(n.value(QStringLiteral("data_emissao"))))
        lista += QStringLiteral("Data Emissão, ");
    if (vazio(n.value(QStringLiteral("data_saida"))))
        lista += QStringLiteral("Data Saida, ");
    if (vazio(n.value(QStringLiteral("hora_saida"))))
        lista += QStringLiteral("Hora Saida, ");
    if (itens.isEmpty())
        lista += QStringLiteral("Deve ter ao menos um produto adicionado, ");
    // Reached without instalments only when the note total is 0 at the cent, because otherwise the
    // first comparison has already refused the document.
    if (parcelas.isEmpty())
        lista += QStringLiteral("Gerar Parcelas");
    if (d.fatura.value(QStringLiteral("id_documento")).toInt() <= 0)
        lista += QStringLiteral("Tipo documento, ");
    if (lista.isEmpty())
        return {};
    return QStringLiteral("Campos (") + lista + QStringLiteral(") devem estar preenchidos antes de salvar!");
}

// Stops at the first row that asks for more than the stock, and returns empty text when none does.
// The comparison is strict: with 5 in stock, a quantity of 5 passes and 6 is refused.
QString VerificaEstoque(const DataSet& itens)
{
    for (int i = 0; i < itens.recordCount(); ++i) {
        const int idProduto = itens.valueAt(i, QStringLiteral("id_produto")).toInt();
        const TDM_NF_20::EstoqueProduto e = TDM_NF_20::VerificaEstoque(idProduto);
        if (e.estoque < itens.valueAt(i, QStringLiteral("quantidade")).toDouble()) {
            // Falls back to the name typed on the item when the stock query brings none.
            const QString nome = e.nome.isEmpty() ? itens.valueAt(i, QStringLiteral("nome_produto")).toString() : e.nome;
            return QStringLiteral("Produto ") + nome +
                   QStringLiteral(" atualmente esta indisponivel para dar baixa no estoque!");
        }
    }
    return {};
}

// Gives each item its share of the note's freight and other expenses by its part of the products
// total. With products 200 and freight 30, an item of 50 has ratio 0.25 and receives 7.5. Shares
// are not rounded, and they add up to the header's amounts only while valor_total_produtos matches
// the sum of the items.
void RateiaFreteDespesas(DataSet& itens, const QVariantMap& nota)
{
    const double produtos = num(nota, "valor_total_produtos");
    const double frete = num(nota, "valor_frete");
    const double outras = num(nota, "outras_despesas");
    for (int i = 0; i < itens.recordCount(); ++i) {
        // Editing works on the current row, so the dataset is moved along and is left on its last
        // row afterwards.
        itens.moveTo(i);
        // A products total of 0 would divide by zero, so the ratio becomes 0 and the item's
        // freight and expenses are set to 0.
        const double razao = produtos != 0 ? itens.value(QStringLiteral("valor_total")).toDouble() / produtos : 0.0;
        itens.edit();
        itens.setValue(QStringLiteral("frete"), std::isfinite(razao) ? frete * razao : 0.0);
        itens.setValue(QStringLiteral("outras_despesas"), std::isfinite(razao) ? outras * razao : 0.0);
        itens.post();
    }
}

namespace {
// The columns of the "Nota" tab the header stores.
const char* const kColunasNota[] = {"numero", "serie", "id_operacao", "id_cliente_fornecedor", "id_transportadora",
                                    "data_emissao", "data_saida", "hora_saida", "base_calc_icms", "valor_icms",
                                    "base_calc_icms_sub", "valor_icms_sub", "valor_total_produtos", "valor_frete",
                                    "valor_seguro", "desconto", "outras_despesas", "valor_ipi", "valor_total_nota",
                                    "chave", "peso_bruto", "peso_liquido"};
// Only what the user fills in for the receivable; its type, issue date, party and number are set
// by Salvar from the note.
const char* const kColunasFatura[] = {"historico", "id_documento", "id_vendedor", "tipo_planocontas",
                                      "id_cat_centrocusto", "id_centrocusto"};
// A value on a working item reaches nf_movimentacao_itens only when its column is named here.
const char* const kColunasItem[] = {"id_produto", "id_tabelapreco", "ncm_sh", "cst", "id_cfop", "unidade_medida",
                                    "quantidade", "valor_unitario", "valor_total", "desconto", "base_calc_icms",
                                    "valor_icms", "valor_ipi", "frete", "outras_despesas"};

} // namespace

// On a stock shortage or a failed write, r.ok is not set and mensagem holds the text for the user;
// d receives its new ids only on success.
Resultado Salvar(Documento& d, DataSet& itens, const DataSet& parcelas)
{
    Resultado r;
    r.mensagem = VerificaEstoque(itens);
    if (!r.mensagem.isEmpty())
        return r;
    // Runs before the inserts so the stored items carry their shares. It changes the working rows
    // outside the unit of work, so the shares stay on them even when the save fails.
    RateiaFreteDespesas(itens, d.nota);

    Connection& c = Connection::shared();
    // Declared outside the lambda, which fills them by reference, because they are needed again
    // after the unit has ended.
    int idMov = 0, idTitulo = 0;
    try {
        zel::db::runUnit(c, [&] {
            QVariantMap nota;
            for (const char* col : kColunasNota)
                if (d.nota.contains(QLatin1String(col)))
                    nota[QLatin1String(col)] = d.nota.value(QLatin1String(col));
            nota[QStringLiteral("f_tipo")] = QString::fromLatin1(nf20::TipoSaida);
            // The header goes first because every item row needs its id in id_movimentacao.
            idMov = nf20::InserirLinha(c, QStringLiteral("nf_movimentacao"), nota);

            for (int i = 0; i < itens.recordCount(); ++i) {
                QVariantMap item;
                for (const char* col : kColunasItem)
                    item[QLatin1String(col)] = itens.valueAt(i, QLatin1String(col));
                item[QStringLiteral("id_movimentacao")] = idMov;
                nf20::InserirLinha(c, QStringLiteral("nf_movimentacao_itens"), item);
            }

            // One stock exit per item, valued at the product's last purchase price.
            const int idTipo = Query::scalar(QStringLiteral("SELECT id FROM estoque_tipo WHERE tipo = 'Saida' "
                                                            "AND pri = 's' ORDER BY id LIMIT 1"),
                                             {}, c)
                                   .toInt();
            const int idParte = d.nota.value(QStringLiteral("id_cliente_fornecedor")).toInt();
            for (int i = 0; i < itens.recordCount(); ++i) {
                const int idProduto = itens.valueAt(i, QStringLiteral("id_produto")).toInt();
                double venda = 0, compra = 0;
                // Fills both prices, but just the purchase price is used: it values the movement
                // on the entry and the exit side.
                TDM_NF_20::UltimoPreco(idProduto, venda, compra);
                TMovimentoDocumento m;
                m.id_produto = idProduto;
                m.id_tipo = idTipo;
                m.data = QDateTime(QDate::currentDate(), QTime(0, 0));
                m.saida_fisico = itens.valueAt(i, QStringLiteral("quantidade")).toDouble();
                m.entrada_uni_financeiro = compra;
                m.saida_uni_financeiro = compra;
                m.id_cliente_fornecedor = idParte;
                m.nf_saida = d.nota.value(kNumero).toString();
                // Receives the same connection as the other writes, so the movement belongs to the
                // same unit of work.
                DM_Estoque().GravarMovimento(m, c);
            }

            QVariantMap fatura;
            for (const char* col : kColunasFatura)
                if (d.fatura.contains(QLatin1String(col)))
                    fatura[QLatin1String(col)] = d.fatura.value(QLatin1String(col));
            fatura[QStringLiteral("tipo")] = QStringLiteral("receita");
            fatura[QStringLiteral("emissao")] = d.nota.value(QStringLiteral("data_emissao"));
            fatura[QStringLiteral("id_cli_for")] = idParte;
            fatura[kNumero] = d.nota.value(kNumero).toString();
            idTitulo = nf20::InserirLinha(c, QStringLiteral("contas_pagar_receber"), fatura);
            // Without a title id the instalments would have no parent, so the exception abandons
            // the whole unit and ends in the catch below.
            if (idTitulo <= 0)
                throw zel::db::DbError(QStringLiteral("Não foi possivel criar contas a pagar e receber!"));
            for (int i = 0; i < parcelas.recordCount(); ++i)
                nf20::InserirLinha(c, QStringLiteral("contas_pagar_receber_parcelas"),
                        {{QStringLiteral("status"), QStringLiteral("Aberta")},
                         {QStringLiteral("id_contas_pagar_receber"), idTitulo},
                         {kNumero, parcelas.valueAt(i, kNumero)},
                         {QStringLiteral("vencimento"), parcelas.valueAt(i, QStringLiteral("vencimento"))},
                         {QStringLiteral("valor"), parcelas.valueAt(i, QStringLiteral("valor"))}});
            // The link back to the title is written last, since the title did not exist yet when
            // the header was inserted.
            Query::execute(QStringLiteral("UPDATE nf_movimentacao SET id_contas_pagar_receber = :t WHERE id = :id"),
                           {{QStringLiteral("t"), idTitulo}, {QStringLiteral("id"), idMov}}, c);
        });
    } catch (const std::exception& e) {
        // The user gets a fixed message, while the exception's own text is kept apart in detalhe.
        r.mensagem = QStringLiteral("Movimentação não foi salva. Verifique os campos!");
        r.detalhe = QString::fromUtf8(e.what());
        return r;
    }
    r.ok = true;
    r.idMovimentacao = idMov;
    r.idTitulo = idTitulo;
    d.nota[QStringLiteral("id")] = idMov;
    d.nota[QStringLiteral("id_contas_pagar_receber")] = idTitulo;
    d.fatura[QStringLiteral("id")] = idTitulo;
    return r;
}

} // namespace saida

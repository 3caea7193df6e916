#pragma once
// Product cost sheet: what a finished product costs and what it should sell for, from the rows of
// its component lists (raw materials, outsourced services, packaging, labour, mark-up) and the two
// numbers the user types (desired profit in percent, price proposed in negotiation). The
// component rows carry id_ficha_tecnica = the product's materia_prima id.
#include <QString>
#include <QVariant>
#include <QVector>

// The sums of one product's component rows.
struct TSomasFicha {
    double MP = 0;  // raw materials, sum of c_total
    double SE = 0;  // outsourced services, sum of total
    double EM = 0;  // packaging, sum of total
    double MO = 0;  // labour, sum of total
    double MOr = 0; // labour, each total first rounded to 2 places (the direct fixed cost label)
    double M = 0;   // mark-up, each percentage first rounded to 2 places
};

// The figures the cost sheet shows, as its labels show them.
struct TResultadoFicha {
    double CT = 0, P = 0, MC = 0, MCPer = 0, LL = 0, LLPer = 0;
    QString Lbl_CustoTotalProduto;       // CT, 4 decimals
    QString Lbl_DespesasComercializacao; // M, 4 decimals, " %"
    QString Lbl_PrecoVendaTotalIdeal;    // P = CT ÷ (1 − (M + L) ÷ 100); "0,0" when the divisor is 0
    QString lbl_MargemContribuicao;      // MC, two blanks, MC%
    QString Lbl_LucroTotalPecas;         // P × L ÷ 100
    QString Lbl_LucroLiquidoProjetado;   // LL = V − CT − V × M ÷ 100, two blanks, LL%
    QString Lbl_Msg_Lucro;               // the risk message of LL%
    QString Lbl_CustoProduto;            // MP + SE + EM
    QString lbl_custo_fixo_direto;       // MOr
};

// L: desired profit (percent of the sale price); V: proposed price.
TResultadoFicha CalcularFicha(const TSomasFicha& s, double L, double V);

// The risk message of a projected net profit percentage (0 and 5 are the thresholds; the
// percentage is taken as shown, to 2 places).
QString MensagemLucro(double llPercentual);

// The five component lists the sums come from, and the sectors list.
enum class AbaFicha { MateriaPrima, ServicoTerceiro, Embalagem, MaoObra, Despesas, Setores };

// One component row, as read (fields by column name).
struct TLinhaFicha {
    int id = 0;
    QVariantMap campos;
    QVariant operator[](const char* c) const { return campos.value(QLatin1String(c)); }
};

namespace ficha {

// The table of a list (fixed names).
QString Tabela(AbaFicha aba);

// The rows of one product's list, in the order the database keeps them (by id).
QVector<TLinhaFicha> Linhas(AbaFicha aba, int idProduto);

// Sums of the product's five lists.
TSomasFicha Somas(int idProduto);

// lucro_desejado and valor_proposto of the product (0 when empty or no product).
struct TPrecoProduto {
    double lucro_desejado = 0;
    double valor_proposto = 0;
};
TPrecoProduto Preco(int idProduto);
void SalvarPreco(int idProduto, double lucroDesejado, double valorProposto);

// Writes the ideal price (preco_venda) and the total cost (c_preco_bruto, preco_compra) into the
// product's item of the price table; creates the item when the table has none for the product.
void SalvarTabelaPreco(int idTabela, int idProduto, double precoVenda, double custoTotal);

// --- rows of the lists ----------------------------------------------------------------------

// A new row named "Novo" (services, packaging, labour, mark-up) for the product; returns its id.
int NovaLinha(AbaFicha aba, int idProduto);
// A new raw-material row for material idMateria with its code, name, unit, bar code and
// registered cost price copied; quantity and total empty. Returns its id.
int NovaMateriaPrima(int idProduto, int idMateria);
// Services, packaging, labour: name, unit (not labour), quantity, unit cost; total = q × c.
// Returns false when the row is not (or no longer) one of the product's.
bool SalvarLinha(AbaFicha aba, int idProduto, int id, const QString& nome, const QString& unidade,
                 double quantidade, double custoUnitario);
// Mark-up: name and percentage (stored with 2 decimals).
bool SalvarDespesa(int idProduto, int id, const QString& nome, double percentual);
// Raw material: the material id and quantity. A material other than the row's brings its code,
// name, unit, bar code and registered cost price; c_total = the row's unit cost × quantity. False
// when the row is not one of the product's (or the material does not exist).
bool SalvarMateriaPrima(int idProduto, int id, int idMateria, double quantidade);
bool ExcluirMateriaPrima(int idProduto, int id);
// Sectors: a new one, or a new name.
int NovoSetor(int idProduto, const QString& nome);
bool SalvarSetor(int idProduto, int id, const QString& nome);

} // namespace ficha

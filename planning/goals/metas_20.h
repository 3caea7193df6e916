#pragma once
// Goals per product or seller ("Metas 2.0", pla_metas_financeiras): the working table of one
// budget's goal rows, with a totals row on top, each month's two variations and Pareto share, and
// an accumulated range of months. Rows are saved one at a time.
#include <QString>
#include <QVector>
#include <array>
#include <optional>

// Positions of a group's six figures (months 0 .. 11, the accumulated range 12).
enum CampoMeta20 { FAT_AANT = 0, MET_AATU, VARIACAO1, FAT_AATU, VARIACAO2, PARETO };
inline constexpr int GrupoAcumulado = 12;

struct TLinhaMeta20 {
    std::optional<int> id;
    int id_orcamento = 0;
    QString unidade;
    std::array<std::array<std::optional<double>, 6>, 13> v{};
    QString tipo; // "0" totals, "1" product, "2" seller, "3" typed (product budget), "4" typed (seller budget)
    QString f_tabelaexterna;
    std::optional<int> id_tabelaexterna;
    int seq = 0;
    bool total() const { return tipo == QLatin1String("0"); }
};

class TTabelaMetas20 {
public:
    QVector<TLinhaMeta20> linhas;
    int seq = 0; // next running number; never reset by a reload

    // Rebuilds the table for budget idOrcamento from rows read (the totals row first).
    void Montar(int idOrcamento, const QVector<TLinhaMeta20>& lidas);
    // Variations of row i for every month and the accumulated group: goal against last year and
    // this year against the goal; a variation whose divisor is 0 stays empty.
    void CalcularVariacoes(int i);
    // The totals row: monthly sums of the other rows and the variations of those sums.
    void CalcularTotais();
    // Row i's share of each month's revenue (the totals row's is 100); empty when the month has
    // no revenue.
    void CalcularPareto(int i);
    void CalcularParetos();
    // The accumulated group of every row: month de's figures plus the revenue figures of the
    // months after it up to ate (1 to 12); when ate is not after de, month de's alone.
    void Acumular(int de, int ate);
    // A new row after the last, of the kind and budget of row modelo.
    int Novo(int modelo);
};

namespace metas20 {

struct TOrcamentoMetas {
    int id = 0;
    QString nome, ano, produto_vendedor, nova_linha;
};
std::optional<TOrcamentoMetas> Orcamento(int id);

// The rows of the budget: linked rows (product or seller, kind 1 or 2, labelled with the linked
// record's name) and, when the budget shows typed rows, the typed ones (kind 3 or 4). A budget
// whose kind is neither "produto" nor "vendedor" has none.
QVector<TLinhaMeta20> Ler(const TOrcamentoMetas& o);

// Saves the row (inserted when it has no id or its id is gone, and then given its new id); the
// totals row is never saved.
void Salvar(TLinhaMeta20& l);

} // namespace metas20

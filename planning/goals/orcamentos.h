#pragma once
// The budgets the planning screens list (orcamento_geral, ordered by name); they only read them.
#include <QString>
#include <QVector>
#include <optional>

struct TOrcamentoGeral {
    int id = 0;
    QString nome;
    QString ano;
};

namespace orcamentos {

QVector<TOrcamentoGeral> Lista();
// The budget as stored now; none when it was removed meanwhile.
std::optional<TOrcamentoGeral> Localizar(int id);

} // namespace orcamentos

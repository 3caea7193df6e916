#pragma once
// Simple production entry: a quantity of a finished product made from its technical sheet. Every
// material of the sheet must be available in the quantity needed; then one exit per material (at
// its last purchase price), one entry of the product (at the sheet's packaging, labour and
// service cost per unit) and the production row are stored in one unit of work.
#include <QDate>
#include <QList>
#include <QString>

namespace estoque::legado {

struct LinhaFicha {
    int idMateriaPrima = 0;
    double quantidade = 0;   // per unit of product
};
// The sheet of a product (the sheet whose id is the product's id), in sheet order.
QList<LinhaFicha> FichaTecnica(int idProduto);

struct Producao {
    int id = 0;              // > 0: an existing row (stored again, stock untouched)
    QDate data;
    int quantidade = 0;
    int id_produto = 0;
    QString descricao;
};

// "Produto Acabado não possui nenhuma materia prima cadastrada na ficha tecnica!" when the sheet
// is empty, else "Campos (Quantidade,Produto,) devem estar preenchidos antes de salvar!" for what
// is missing, else empty.
QString ValidarProducao(const Producao& p, const QList<LinhaFicha>& ficha);
// The sheet's packaging + labour + service cost of one unit (0 when none).
double CustoProdutoAcabado(int idProduto);
// Checks availability (message "Materia prima:<name> esta indisponivel no estoque" for the first
// material short, nothing stored), then posts and stores in one unit. Returns the message or
// empty on success.
QString GravarProducao(Producao& p, const QList<LinhaFicha>& ficha);

} // namespace estoque::legado

#pragma once
// Statements of the older code/description searches: a fixed column list and table, an optional
// fixed condition, and per order either a "contains" text match (any case, typed wildcards taken
// literally) or a numeric code from the typed number. Typed text is always a bound parameter.
#include <QList>
#include <QString>
#include <QVariantMap>
#include <stdexcept>

// "%" + text + "%" with %, _ and \ escaped, for LIKE ... ESCAPE '\\'.
QString PadraoContem(const QString& texto);

struct OrdemPesquisa {
    enum class Tipo { Texto, CodigoMaiorIgual, CodigoIgual };
    QString nome;          // as listed in the order box ("Descrição", "Código")
    Tipo tipo = Tipo::Texto;
    QString coluna;        // the column filtered
    QString ordenacao;     // ORDER BY text (empty: none)
};

// The usual pair: "Descrição" (contains, by the text column) and "Código" (from the number up).
QList<OrdemPesquisa> OrdensDescricaoCodigo(const QString& texto, const QString& codigo);

struct ConfigPesquisa {
    QString caption;
    QString colunas;       // "codigo, descricao"
    QString tabela;
    QString filtroFixo;    // condition joined with AND before the order's own
    QVariantMap paramsFixos;
    QList<OrdemPesquisa> ordens;
};

struct SqlPesquisa {
    QString sql;
    QVariantMap params;
};

// The typed text of a numeric order is not a whole number.
class ErroConversao : public std::runtime_error {
public:
    explicit ErroConversao(const QString& texto);
};

// Builds the statement for the chosen order (index into ordens) and the typed text; an empty
// text in a numeric order counts as 0.
SqlPesquisa MontarPesquisa(const ConfigPesquisa& c, int ordem, const QString& texto);
// Identifiers that vary (a caller's table name) must be plain names.
bool IdentificadorValido(const QString& nome);

#pragma once
// What every listing shares: the page frame of the report base form (company header, page n/N,
// title, filter line, footer with the print time), the column grid of a listing, number and date
// texts as the listings print them, and the pieces a filter dialog builds (statement, bound
// parameters, description).
#include "platform/report/documento.h"
#include "platform/report/relatorio.h"
#include "reports/base/relatorio_base.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <stdexcept>

namespace zel::db { class DataSet; }

namespace relatorios::listagens {

namespace rp = zel::report;

// A typed value the listing cannot use (an id that is not a number); the dialog stays open.
class ErroListagem : public std::runtime_error {
public:
    explicit ErroListagem(const QString& texto) : std::runtime_error(texto.toStdString()) {}
    QString texto() const { return QString::fromStdString(what()); }
};

// The statement a dialog built, its bound parameters and the readable description of its criteria.
struct FiltroListagem {
    QString sql;
    QVariantMap parametros;
    QString descricao;
};

// The text as an integer, or ErroListagem "'x' não é um valor inteiro válido".
int ComoInteiro(const QString& texto);
// An empty date box stands for 30/12/1899, so a period with empty dates selects nothing.
QDateTime DataOuZero(const QDate& d);
// A period is asked for with both its dates: ErroListagem "O valor "de" deve ser preenchido." or
// "O valor "até" deve ser preenchido." when one is empty, so no listing prints empty for want of
// a date.
void ExigirPeriodo(const QDate& de, const QDate& ate);
QDateTime FimDoDia(const QDate& d);
// "dd/mm/yyyy"; empty for a null date.
QString Data(const QVariant& v);
// Brazilian number: casas decimal places, thousands points when milhar.
QString Numero(double v, int casas = 2, bool milhar = false);
// "R$ 1500,00" (the listings' "R$ 0.00" mask).
QString Reais(double v);

// Opens ds on the filter's statement with its parameters bound.
void Abrir(zel::db::DataSet& ds, const FiltroListagem& f);
// The dataset's rows as field name -> value maps (calculated fields included), first to last.
QList<QVariantMap> Linhas(zel::db::DataSet& ds);

// A listing report on the report base form: A4 (landscape when paisagem), its header with the
// company, n/N, the title and the filter line, its footer "Data/Hora: ". The listing adds its
// column header, details and summary to `Relatorio`. Throws when the company data cannot be read.
std::unique_ptr<TfrmRelatorioBase> NovaListagem(const QString& titulo, const QString& filtro, bool paisagem = false);
// Width of the band area of a listing, mm.
double Largura(const rp::Relatorio& r);

// One column of a listing: its caption, width (mm), alignment and the row key it prints.
struct Coluna {
    QString titulo;
    double largura;
    QString campo;
    rp::Alinhamento alinhamento = rp::Alinhamento::Esquerda;
};
// The bold column captions (on every page when emTodasPaginas, else once at the start).
rp::Banda& CabecalhoColunas(rp::Relatorio& r, const QList<Coluna>& colunas, bool emTodasPaginas = true,
                            double fonte = 7.5);
// One detail band printing, left to right, each column's value from the current row; the band
// prints only for rows whose "tipo" equals tipo (empty: every row). Text columns grow.
rp::Banda& Detalhe(rp::Relatorio& r, const QList<Coluna>& colunas, const QString& tipo = {}, bool negrito = false,
                   double fonte = 7.5);

rp::Fonte FonteListagem(double pontos = 7.5, bool negrito = false);

}  // namespace relatorios::listagens

#pragma once
// Named report projects: the prints are looked up by project and report name (for instance
// "rel_caixa.rav" + "Report1"), each name bound in code to a function that builds the layout
// from datasets and text parameters. Names are compared without regard to letter case.
//
//   registraRelatorio("rel_caixa.rav", "Report1", [](Relatorio& r, const Parametros& p) { ... });
//   auto rel = criaRelatorio("rel_caixa.rav", "Report1", params);   // throws when unknown
#include "platform/report/relatorio.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace zel::db { class DataSet; }

namespace zel::report {

struct Parametros {
    QMap<QString, QString> textos;                    // "titulo", "empresa", "dados_empresa", ...
    QMap<QString, zel::db::DataSet*> dados;           // datasets by the name the layout reads
    QMap<QString, QList<QVariantMap>> linhas;         // simple row sources by name
    QMap<QString, QImage> imagens;                    // pictures put into the layout's image components
    QString texto(const QString& nome) const { return textos.value(nome); }
};

using MontaRelatorio = std::function<void(Relatorio&, const Parametros&)>;

// Binds a layout to a project and report name (a second binding replaces the first).
void registraRelatorio(const QString& projeto, const QString& nome, MontaRelatorio monta);
bool relatorioRegistrado(const QString& projeto, const QString& nome);
// Builds the named report; throws ErroRelatorio "Relatório não encontrado: <projeto>/<nome>".
std::unique_ptr<Relatorio> criaRelatorio(const QString& projeto, const QString& nome,
                                         const Parametros& parametros);

}  // namespace zel::report

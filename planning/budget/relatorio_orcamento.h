#pragma once
// The budget print and the income-statement print: the in-memory datasets the screens fill from
// their trees (one record per printed row, figures as the tree shows them) and the two report
// layouts on the report engine ("Programação - Orçamento", landscape, six figure columns; "DRE -
// Demonstração do Resultado do Exercício", realized figure and percentage), each with the filter
// line "Orçamento Geral: [budget] Mês:[period]".
#include "planning/budget/demonstrativo.h"
#include "platform/db/dataset.h"
#include "platform/report/documento.h"
#include "platform/report/relatorio.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

namespace planejamento {

// The level dialog's choices: every row, or only rows of level 0 and 1 (no accounts).
enum class NivelRelatorio { Todos = 0, Raiz = 1 };

// CONTA (100), NIVEL (1), PROJETADO, PRO_PERCENTUAL, REALIZADO, REA_PERCENTUAL, VARIACAO,
// VAR_PERCENTUAL (20 each), all texts.
std::unique_ptr<zel::db::DataSet> CriarCdsOrcamento();
// CONTA (100), NIVEL (1), REALIZADO (20), PERCENTUAL (20).
std::unique_ptr<zel::db::DataSet> CriarCdsDRE();

// Empties the dataset and appends the rows of the tree, each before its children (collapsed ones
// included), with the figures of period group `grupo` (0 .. 22).
void PreencherOrcamento(zel::db::DataSet& cds, const ArvoreOrcamento& arvore, int grupo, NivelRelatorio nivel);
void PreencherDRE(zel::db::DataSet& cds, const ArvoreOrcamento& arvore, int grupo, NivelRelatorio nivel);

// "Orçamento Geral: [" + budget + "] Mês:[" + period + "]"
QString FiltroRelatorio(const QString& orcamento, const QString& periodo);

// The layouts over the filled datasets (which must outlive the reports).
std::unique_ptr<zel::report::Relatorio> RelatorioOrcamento(zel::db::DataSet& cds, const QString& filtro);
std::unique_ptr<zel::report::Relatorio> RelatorioDRE(zel::db::DataSet& cds, const QString& filtro);

// The printed document of a filled table. The report area installs its company-framed report
// forms here; while nothing is installed the layouts above are used.
using ImpressaoPlanejamento = std::function<zel::report::Documento(zel::db::DataSet& cds, const QString& filtro)>;
ImpressaoPlanejamento& ImpressaoOrcamento();
ImpressaoPlanejamento& ImpressaoDRE();
zel::report::Documento DocumentoOrcamento(zel::db::DataSet& cds, const QString& filtro);
zel::report::Documento DocumentoDRE(zel::db::DataSet& cds, const QString& filtro);

// The report project of the screens' second print: a picture of the statement as the screen shows
// it, put into the layout's picture component "Bitmap1", under the texts "titulo", "empresa" and
// "filtro". A tall picture goes on over the next pages, cut between its rows: the picture tells
// where its rows end in its text "linhas" (device-independent pixels, comma-separated, ascending;
// the first is the bottom of the column titles, which head every page).
inline const QString kProjetoProgramacao = QStringLiteral("relatorios\\programacao\\Programacao_Orcamento.rav");
inline const QString kRelatorioProgramacao = QStringLiteral("Relatorio_Programacao");
void RegistrarProjetoProgramacao();
zel::report::Documento DocumentoProjetoProgramacao(const QImage& imagem, const QString& titulo, const QString& filtro);

} // namespace planejamento

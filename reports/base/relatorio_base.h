#pragma once
// The page frame every listing and planning report shares: a page header with the company's
// logo, its four lines of data (from V_EMPRESA), the page number as n/N, the report's title and
// the line describing the filter that produced the data; a footer with the date and time of
// printing; the whole page framed. Descendants add their column header, detail and summary bands
// to `Relatorio` and bind their own records to it.
//
//   TfrmRelatorioOrcamento r;            // throws when the company data cannot be read
//   r.lbTitulo->texto = ...;             // where the descendant does not fix it
//   r.lbFiltro->texto = descricao;
//   r.Visualizar(pai);                   // preview with the "Documento PDF" / "Planilha Excel" exports
//   r.Salvar("/pasta/x.pdf");            // or saved straight to a file, chosen by its extension
#include "platform/report/documento.h"
#include "platform/report/relatorio.h"

#include <QString>
#include <functional>

class QWidget;

namespace relatorios {

class TfrmRelatorioBase {
public:
    // Builds the frame for the page orientation and loads the company data
    // (CarregarDadosEmpresa); throws zel::report::ErroRelatorio
    // "Não foi possível carregar os dados da empresa. Motivo: " + the failing step's message.
    explicit TfrmRelatorioBase(zel::report::Orientacao orientacao = zel::report::Orientacao::Retrato);
    virtual ~TfrmRelatorioBase();
    TfrmRelatorioBase(const TfrmRelatorioBase&) = delete;
    TfrmRelatorioBase& operator=(const TfrmRelatorioBase&) = delete;

    zel::report::Relatorio Relatorio;

    // Header band (top of every page) and its items.
    zel::report::Banda* bndTitulo = nullptr;
    zel::report::Elemento* Imagem = nullptr;          // the company logo, stretched
    zel::report::Elemento* lbDadosEmpresa = nullptr;  // four lines of company data
    zel::report::Elemento* RLSystemInfo2 = nullptr;   // "n/N" at the top right
    zel::report::Elemento* RLDraw17 = nullptr;        // rule under logo and company data
    zel::report::Elemento* lbTitulo = nullptr;        // "Título do Relatório" until set
    zel::report::Elemento* lbFiltro = nullptr;        // the filter description; empty by default
    // Footer band (bottom of every page): "Data/Hora: " and the moment of printing.
    zel::report::Banda* RLBand1 = nullptr;
    zel::report::Elemento* RLSystemInfo1 = nullptr;

    // The four header lines as read at creation.
    QString FCabecalho_Nome;
    QString FCabecalho_Logradouro_Numero_Bairro;
    QString FCabecalho_Cidade_Estado_Cep;
    QString FCabecalho_Telefone;
    QString FiltroDescricao;

    // Width of the band area in mm (the page less its margins), for the descendants' columns.
    double Largura() const;

    // Reads V_EMPRESA again and refills logo and header lines; throws as the constructor does.
    void CarregarDadosEmpresa();

    // Lays the report out (runs its record source once).
    zel::report::Documento Documento();
    // The two exports: "Documento PDF" and "Planilha Excel" (.xlsx). Throw ErroRelatorio.
    void SalvarPdf(const QString& arquivo);
    void SalvarPlanilha(const QString& arquivo);
    // Saves by the file's extension: ".pdf" the PDF, ".xlsx" the spreadsheet; any other
    // extension throws ErroRelatorio.
    void Salvar(const QString& arquivo);
    // Lays the report out and shows it in the preview (modal).
    void Visualizar(QWidget* pai = nullptr);

    // Where previews go: the screens install the preview with its exports; tests record the
    // document instead. Unset: Visualizar throws ErroRelatorio.
    static std::function<void(const zel::report::Documento&, QWidget*)>& SaidaVisualizacao();

    // The header's company lines built from one V_EMPRESA row (field name -> value).
    struct Cabecalho {
        QString nome, logradouroNumeroBairro, cidadeEstadoCep, telefone;
    };
    static Cabecalho MontarCabecalho(const QVariantMap& empresa);
};

} // namespace relatorios

#pragma once
// "Nota Fiscal": the work-area frame of the fiscal page that lists the notes and starts every
// action on them: new, edit, delete, NF-e integration (checks, then the issuance console or the
// direct booking of entries), correction letters, XML import and notes from sales orders.
#include "platform/ui/tela.h"

#include <QDateTime>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TfrmImportacaoVenda;
namespace zel::ui {
class DBGrid;
}
namespace zel::db {
class DataSet;
}

class TFrm_CadastroNF_NF : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    explicit TFrm_CadastroNF_NF(QWidget* parent = nullptr);
    ~TFrm_CadastroNF_NF() override;

    QString getTitulo() const override { return titulo_; }
    void setTitulo(const QString& v) { titulo_ = v; }
    void recarregar() override { Preparar(); }
    void onClose() override;

    QPushButton *btnNovo, *btnEditar, *btnExcluir, *btnIntegracao, *btnCartaCorrecao, *btnImportacaoXML,
        *btnImportarPedido, *btnImportarItensPedido, *btnFiltrar, *btnCliente;
    QLineEdit *edtCodigoCliente, *edtNomeCliente, *Edt_codigo;
    QCheckBox *chkAberta, *chkFaturada, *chkDenegada, *chkCancelada, *chkInutilizada, *chkSaida, *chkEntradaProdutos,
        *chkEntrada;
    QButtonGroup* rgPeriodo;   // 0 Todos, 1 Emissão, 2 Saída/Entrada, 3 Contingência
    QDateEdit *edtInicial, *edtFinal;
    zel::ui::DBGrid* grdNotaFiscal;

    // The note list (the fiscal query module's list dataset).
    static zel::db::DataSet* Lista();

    void Preparar();
    // Lists the notes of the filter panel; nota, when given, is listed too and made the current row.
    // The notes just imported stop being listed regardless of the panel.
    void Filtrar(int nota = 0);
    // Lists them again after another screen (the console, the editor) closed or stored notes: the
    // filter as it is and the note that was selected still selected when it is still listed.
    void FiltrarMantendoSelecao();
    // Notes another screen has just stored (an import): listed whatever the filter, the last one
    // selected; the kind and status boxes they need are ticked, and the clerk told which.
    void MostrarNotasGravadas(const QList<int>& notas);
    void Novo();
    void Editar();
    void Excluir();
    void IntegracaoNFe();
    void CartaCorrecao();
    void ImportacaoXML();
    void ImportarPedido();
    void ImportarItensPedido();
    void EscolherParticipante();

    // Seams: the note editor's modal show, the issuance console (id, number, key; import mode
    // when the id is 0), the order import dialog, the correction letters, and the clock.
    static std::function<void(QDialog&)>& ExibirEditor();
    static std::function<void(int id, const QString& numero, const QString& chave)>& AbrirConsoleNFe();
    static std::function<bool(TfrmImportacaoVenda&)>& ExibirImportacaoVenda();
    static std::function<void(QDialog&)>& ExibirCartas();
    static std::function<QDateTime()>& Agora();

private:
    // The filter panel's notes, and these whatever it says.
    void filtrar(const QList<int>& incluir);
    // The clerk's own status and kind boxes and period kind, kept for the next opening of the
    // screen (the registry of the user, per login); read over the parameters' defaults.
    void guardarFiltro();
    void lerFiltroGuardado();
    bool carregandoFiltro_ = false;
    // The notes another screen stored last: listed whatever the filter until "Filtrar" is pressed.
    QList<int> recentes_;
    QString titulo_ = QStringLiteral("Nota Fiscal");
};

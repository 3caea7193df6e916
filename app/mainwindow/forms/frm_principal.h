#pragma once
// The main window: the ribbon of module pages, the work panel where the module areas appear,
// the status bars, the backup timer and the twelve module controllers.
#include "app/mainwindow/acoes.h"

#include <QDateTime>
#include <QMainWindow>
#include <functional>
#include <memory>

class QDialog;
class QLabel;
class QStatusBar;
class QTimer;
class TAgendaBackup;
class TEstoqueMinimo;
class TFrm_Extra_Backup;
class TPri_Modulo;
class TPri_Categorias;
class TPri_Comercial;
class TPri_Inicial;
class TPri_ClienteFornecedor;
class TPri_Contas;
class TPri_Programacao;
class TPri_Caixa;
class TPri_Estoque;
class TPri_Extra;
class TPri_CadastroNF;
class TPri_MRP_MEC;
class TPri_Relatorio;
namespace zel::ui {
class Ribbon;
}

class TFrm_Principal : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrm_Principal(QWidget* parent = nullptr);
    ~TFrm_Principal() override;

    zel::ui::Ribbon* Ribbon_Menu_Principal;
    QWidget* Panel_Area_Trabalho;
    QStatusBar* status_menu;
    QLabel* status_menu_paineis[2];
    QStatusBar* status_serv;
    QLabel* status_serv_painel;
    QLabel* Lbl_Empresa;   // the company's name at the right of the tab row
    QTimer* Timer_Backup;

    TPri_Categorias* Pri_Categorias = nullptr;
    TPri_Comercial* Pri_Comercial = nullptr;
    TPri_Inicial* Pri_Inicial = nullptr;
    TPri_ClienteFornecedor* Pri_ClienteFornecedor = nullptr;
    TPri_Contas* Pri_Contas = nullptr;
    TPri_Programacao* Pri_Programacao = nullptr;
    TPri_Caixa* Pri_Caixa = nullptr;
    TPri_Estoque* Pri_Estoque = nullptr;
    TPri_Extra* Pri_Extra = nullptr;
    TPri_CadastroNF* Pri_CadastroNF = nullptr;
    TPri_MRP_MEC* Pri_MRP_MEC = nullptr;
    TPri_Relatorio* Pri_Relatorio = nullptr;
    TPri_Modulo* controlador(Modulo m) const;

    std::unique_ptr<TAgendaBackup> agenda;
    std::unique_ptr<TEstoqueMinimo> estoque;

    // How modal windows are run (the stock warning, the backup form, ...); tests replace it.
    std::function<void(QDialog&)> executarModal;
    // The clock of the backup timer; tests replace it.
    std::function<QDateTime()> agora;

    // True when the flag value is exactly "S"; otherwise tells the user and returns false.
    bool VerificaPermissao(const QString& valor);
    void HiddenAll();
    void Ribbon_Menu_PrincipalTabChange(int index);
    // The first show: controllers, connection check, backup timer, start page, stock warning.
    // False when the program is to end.
    bool FormShow();
    bool incializa();
    // Runs a ribbon action by name: permission check, then what the action does.
    void executarAcao(const QString& nome);
    void Timer_BackupTimer();
    // The update runner ("adm" only); bound to no ribbon button.
    void ACM_AtualizaExecute();
    // Company name in the tab row and on the start page.
    void atualizarEmpresa();
    bool controladoresCriados() const { return criados_; }

    // The backup timer runs only where the database server is this machine.
    static bool HostLocal(const QString& host, const QString& ipLocal);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void criarControladores();
    void destruirControladores();
    void construirRibbon();
    TPri_Modulo* controladores_[NumModulos] = {};
    bool criados_ = false;
    TFrm_Extra_Backup* frmBackup_ = nullptr;
};

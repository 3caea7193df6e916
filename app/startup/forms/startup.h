#pragma once
// The start-up sequence: global object, data module, login, first company, company and
// parameter records, main window.
#include <QString>
#include <functional>
#include <memory>

class TConfiguracao;
class TFrm_Log_Inicial;
class TFrm_SistemaEmpresa;
class TFrm_Principal;
class TFrm_ConfigBanco;
class QDialog;

class Startup {
public:
    // How the modal windows are run; tests replace them to answer without an event loop.
    std::function<void(TFrm_Log_Inicial&)> showLogin;
    std::function<void(TFrm_SistemaEmpresa&)> showEmpresa;
    // Runs where the long-lived data modules are created (a failure there ends the program).
    std::function<void()> criarModulos;
    // How the main window runs its modal windows (the stock warning at start); empty: exec().
    std::function<void(QDialog&)> showModal;

    Startup();
    ~Startup();

    // Runs the sequence up to showing the main window; false when the program is to end.
    bool run();
    bool terminating() const { return terminating_; }
    TFrm_Principal* mainWindow() const { return principal_.get(); }
    // The settings read at the start of run(), handed to the data module and the login.
    TConfiguracao* configuracao() const { return config_.get(); }

    static QString mensagemFatal(const QString& erro);

private:
    bool terminating_ = false;
    std::shared_ptr<TConfiguracao> config_;
    std::unique_ptr<TFrm_Principal> principal_;
    std::unique_ptr<TFrm_ConfigBanco> configBanco_;
    std::unique_ptr<TFrm_SistemaEmpresa> empresa_;
};

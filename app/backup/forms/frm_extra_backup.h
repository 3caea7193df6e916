#pragma once
// "Backup": a dump now (copied to a file the user picks) and the weekly schedule of the
// automatic dump.
#include <QDialog>
#include <functional>

class QPushButton;
class TAgendaBackup;
namespace zel::ui {
class DBEdit;
class DBCheckBox;
}

class TFrm_Extra_Backup : public QDialog {
    Q_OBJECT
public:
    // agenda: the schedule chain shared with the main window's timer (not owned).
    explicit TFrm_Extra_Backup(TAgendaBackup* agenda, QWidget* parent = nullptr);

    // The save dialog; returns the chosen name, empty when cancelled. Tests replace it.
    std::function<QString()> escolherArquivo;

    QPushButton* Btn_FazerBackup;
    zel::ui::DBEdit* Edt_Horas;
    zel::ui::DBCheckBox* Chk_Dias[7];   // Segunda-Feira ... Domingo
    QPushButton* Btn_Fechar;

    void FormShow();
    void FormClose();
    void Btn_FazerBackupClick();
    // Entering a schedule control edits the row; leaving it posts (applied at once). An
    // impossible time is refused: the stored one comes back.
    void EntrarAgenda();
    void SairAgenda();
    static const QString& MsgHoraInvalida();

protected:
    void showEvent(QShowEvent* e) override;
    // However the form goes away (Fechar, Esc, the window's close button), FormClose runs.
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool horaAceita() const;
    TAgendaBackup* agenda_;
};

#include "app/backup/forms/frm_extra_backup.h"

#include "app/backup/backup.h"
#include "app/util_excecao.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/dialogo_arquivo.h"

#include <QDir>
#include <QGroupBox>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFrm_Extra_Backup::TFrm_Extra_Backup(TAgendaBackup* agenda, QWidget* parent) : QDialog(parent), agenda_(agenda)
{
    setObjectName(QStringLiteral("Frm_Extra_Backup"));
    setWindowTitle(QStringLiteral("Backup"));
    auto* v = new QVBoxLayout(this);

    auto* manual = new QGroupBox(QStringLiteral("Backup Manual"), this);
    auto* hm = new QHBoxLayout(manual);
    Btn_FazerBackup = new QPushButton(QStringLiteral("Fazer Backup Agora"), manual);
    Btn_FazerBackup->setObjectName(QStringLiteral("Btn_FazerBackup"));
    hm->addWidget(Btn_FazerBackup);
    v->addWidget(manual);

    auto* autom = new QGroupBox(QStringLiteral("Backup Altomatico"), this);
    auto* va = new QVBoxLayout(autom);
    auto* hh = new QHBoxLayout;
    hh->addWidget(new QLabel(QStringLiteral("Horas"), autom));
    Edt_Horas = new zel::ui::DBEdit(autom);
    Edt_Horas->setObjectName(QStringLiteral("Edt_Horas"));
    Edt_Horas->bind(&agenda_->CDS_AgendarBakup, QStringLiteral("hora"));
    // hh:mm (or hh:mm:ss) of a real time of day: 25:99 cannot be typed.
    Edt_Horas->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("([01][0-9]|2[0-3]):[0-5][0-9](:[0-5][0-9])?")), Edt_Horas));
    hh->addWidget(Edt_Horas);
    hh->addStretch(1);
    va->addLayout(hh);
    auto* dias = new QGroupBox(QStringLiteral("Dias"), autom);
    auto* vd = new QVBoxLayout(dias);
    static const char* const rotulos[] = {"Segunda-Feira", "Terça-Feira", "Quarta-Feira", "Quinta-Feira",
                                          "Sexta-Feira", "Sabado", "Domingo"};
    static const char* const campos[] = {"segunda", "terca", "quarta", "quinta", "sexta", "sabado", "domingo"};
    static const char* const nomes[] = {"Chk_Segunda", "Chk_Terca", "Chk_Quarta", "Chk_Quinta",
                                        "Chk_Sexta", "Chk_Sabado", "Chk_Domingo"};
    for (int i = 0; i < 7; ++i) {
        Chk_Dias[i] = new zel::ui::DBCheckBox(QString::fromUtf8(rotulos[i]), dias);
        Chk_Dias[i]->setObjectName(QLatin1String(nomes[i]));
        Chk_Dias[i]->bind(&agenda_->CDS_AgendarBakup, QLatin1String(campos[i]), QStringLiteral("s"),
                          QStringLiteral("n"));
        Chk_Dias[i]->installEventFilter(this);
        vd->addWidget(Chk_Dias[i]);
    }
    Edt_Horas->installEventFilter(this);
    va->addWidget(dias);
    v->addWidget(autom);

    Btn_Fechar = new QPushButton(QStringLiteral("Fechar"), this);
    Btn_Fechar->setObjectName(QStringLiteral("Btn_Fechar"));
    auto* hb = new QHBoxLayout;
    hb->addStretch(1);
    hb->addWidget(Btn_Fechar);
    v->addLayout(hb);

    escolherArquivo = [this] {
        return zel::ui::SalvarArquivo(this, QStringLiteral("Backup"), QString(), QStringLiteral("Arquivos de backup (*.ang)"));
    };
    connect(Btn_FazerBackup, &QPushButton::clicked, this, [this] { Btn_FazerBackupClick(); });
    connect(Btn_Fechar, &QPushButton::clicked, this, &QDialog::close);
}

void TFrm_Extra_Backup::FormShow()
{
    try {
        agenda_->abrir();
    } catch (const std::exception& e) {
        TUtil::TratarExcecao(e);
    }
}

const QString& TFrm_Extra_Backup::MsgHoraInvalida()
{
    static const QString m = QStringLiteral("Hora inválida! Informe a hora no formato hh:mm.");
    return m;
}

bool TFrm_Extra_Backup::horaAceita() const
{
    QString t = Edt_Horas->text();
    if (t.trimmed().isEmpty())   // no time: no automatic backup
        return true;
    int pos = 0;
    return Edt_Horas->validator()->validate(t, pos) == QValidator::Acceptable;
}

void TFrm_Extra_Backup::FormClose()
{
    try {
        SairAgenda();
        agenda_->fechar();
    } catch (const std::exception& e) {
        TUtil::TratarExcecao(e);
    }
}

void TFrm_Extra_Backup::EntrarAgenda()
{
    auto& ds = agenda_->CDS_AgendarBakup;
    if (ds.active() && !ds.editing() && !ds.isEmpty())
        ds.edit();
}

void TFrm_Extra_Backup::SairAgenda()
{
    auto& ds = agenda_->CDS_AgendarBakup;
    if (!horaAceita()) {
        zel::ui::Dialogs::instance().warning(MsgHoraInvalida());
        // Keystrokes may already have reached the field: the stored time comes back.
        QString guardada;
        if (ds.active() && (ds.editing() || !ds.isEmpty())) {
            zel::db::Field& hora = ds.field(QStringLiteral("hora"));
            if (ds.editing())
                hora.setValue(hora.oldValue());
            guardada = hora.asString();
        }
        Edt_Horas->setText(guardada);
    }
    if (!ds.active())
        return;
    try {
        Edt_Horas->updateRecord();   // a typed time may not have put the row into edit yet
        if (!ds.editing())
            return;
        zel::db::runUnit(ds.connection(), [&] { ds.post(); });
    } catch (const std::exception& e) {
        TUtil::TratarExcecao(e);
    }
}

void TFrm_Extra_Backup::Btn_FazerBackupClick()
{
    const QString nome = escolherArquivo ? escolherArquivo() : QString();
    if (nome.isEmpty())
        return;
    try {
        TBackup::BackupManual(nome, QDateTime::currentDateTime());
    } catch (const std::exception& e) {
        TUtil::TratarExcecao(e);
    }
}

void TFrm_Extra_Backup::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TFrm_Extra_Backup::hideEvent(QHideEvent* e)
{
    // A spontaneous hide (the window minimised) is not a close.
    if (!e->spontaneous())
        FormClose();
    QDialog::hideEvent(e);
}

bool TFrm_Extra_Backup::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn)
        EntrarAgenda();
    else if (e->type() == QEvent::FocusOut)
        SairAgenda();
    return QDialog::eventFilter(o, e);
}

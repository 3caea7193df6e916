#include "../app/app_fixture.h"

#include "app/backup/backup.h"
#include "app/backup/forms/frm_extra_backup.h"
#include "platform/db/connection.h"
#include "platform/ui/db_controls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>

using zel::db::Query;

class BackupTest : public AppDbTest {
protected:
    void agendar(const QString& hora, const QString& coluna, const QString& valor)
    {
        Query::execute("UPDATE agendar_bakup SET hora = :h, " + coluna + " = :v WHERE id = 1",
                       {{"h", hora}, {"v", valor}});
    }
    QStringList dumps() const { return QDir(TBackup::PastaBackup()).entryList(QDir::Files); }
    static QDateTime quando(int dia, const char* hora)   // December 2026: the 14th is a Monday
    {
        return QDateTime(QDate(2026, 12, dia), QTime::fromString(hora, "HH:mm:ss"));
    }
};

TEST(BackupNome, DateAndTimeInTheName)
{
    EXPECT_EQ(TBackup::NomeArquivo(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 59))),
              "Backup_1.0.7_09-03-2026 14-05.ang");
    EXPECT_EQ(TBackup::NomeArquivo(QDateTime(QDate(2026, 12, 31), QTime(0, 0))), "Backup_1.0.7_31-12-2026 00-00.ang");
}

TEST_F(BackupTest, ScheduledDumpOnceInTheMinuteOfAMarkedDay)
{
    ASSERT_FALSE(TBackup::ProgramaDump().isEmpty()) << "mariadb-dump or mysqldump is needed";
    agendar("08:30:00", "segunda", "s");
    TAgendaBackup agenda;
    EXPECT_FALSE(agenda.Tick(quando(14, "08:29:59")));
    EXPECT_TRUE(agenda.Tick(quando(14, "08:30:01")));
    EXPECT_FALSE(agenda.Tick(quando(14, "08:30:58")));   // a second tick in the same minute
    EXPECT_FALSE(agenda.Tick(quando(14, "08:31:00")));
    EXPECT_FALSE(agenda.Tick(quando(15, "08:30:10")));   // Tuesday, terca "n"
    EXPECT_EQ(dumps(), QStringList{"Backup_1.0.7_14-12-2026 08-30.ang"});
    EXPECT_TRUE(dialogs.shown().empty());
    // In the user's data folder: an installed program's folder may be read-only.
    EXPECT_EQ(QDir(TBackup::PastaBackup()), QDir(zel::sys::userDataFile("backup")));
    EXPECT_FALSE(QDir(dir->file("backup")).exists());

    // Only a lower-case "s" marks a day; the row is read again after it was closed.
    agenda.fechar();
    agendar("08:30:00", "quarta", "S");
    EXPECT_FALSE(agenda.Tick(quando(16, "08:30:10")));
    EXPECT_EQ(dumps().size(), 1);

    // The dump restores into an empty database with the same rows, restored by the server's
    // administrator through the command-line client, as a dump is: it drops and makes again every
    // table, which the program's user may not.
    if (!zeltest::hasServerAdmin())
        GTEST_SKIP() << "needs the test server's folder (ZELMORA_TEST_DB_DIR, set by test.sh)";
    const QString copia = zeltest::createDatabase("restauro", false);
    QString limpar = "DROP VIEW IF EXISTS V_MATERIA_PRIMA_ESTOQUE;";
    for (const char* t : {"empresa", "log", "cidades", "estados", "IDENTIFICADOR", "agendar_bakup"})
        limpar += QString("DROP TABLE IF EXISTS %1;").arg(t);
    zeltest::runAdminSql(limpar, copia);
    QFile dump(QDir(TBackup::PastaBackup()).filePath(dumps().first()));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    zeltest::runAdminClient(QString::fromUtf8(dump.readAll()), copia);
    for (const char* t : {"empresa", "log", "cidades", "estados", "IDENTIFICADOR"}) {
        const QString sql = QString("SELECT COUNT(*) FROM %1.%2").arg(copia, t);
        EXPECT_EQ(Query::scalar(sql).toInt(), Query::scalar(QString("SELECT COUNT(*) FROM %1").arg(t)).toInt()) << t;
    }
    EXPECT_EQ(Query::scalar(QString("SELECT nome FROM %1.empresa WHERE id = 1").arg(copia)).toString(), "Zelmora Demo");
    zeltest::dropDatabase(copia);
}

TEST_F(BackupTest, ManualBackupCopiesToTheChosenNameOnce)
{
    const QString destino = dir->file("copia");
    ASSERT_TRUE(TBackup::BackupManual(destino, quando(14, "10:00:00")));
    EXPECT_TRUE(QFile::exists(destino + ".ang"));
    EXPECT_FALSE(QFile::exists(destino + ".ang.ang"));
    EXPECT_GT(QFile(destino + ".ang").size(), 1000);

    // A name already ending in .ang keeps one suffix.
    ASSERT_TRUE(TBackup::BackupManual(dir->file("outra.ang"), quando(14, "10:01:00")));
    EXPECT_TRUE(QFile::exists(dir->file("outra.ang")));
    EXPECT_FALSE(QFile::exists(dir->file("outra.ang.ang")));

    // Each copy written is reported with the file it went to.
    EXPECT_EQ(dialogs.texts(), (QStringList{
                                   "Backup realizado com sucesso!\nArquivo: " + QDir::toNativeSeparators(destino + ".ang"),
                                   "Backup realizado com sucesso!\nArquivo: " + QDir::toNativeSeparators(dir->file("outra.ang")),
                               }));
    dialogs.clear();

    // A second backup to the same target leaves the first copy as it was, and says that nothing
    // was written.
    {
        QFile f(destino + ".ang");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("primeira");
    }
    EXPECT_FALSE(TBackup::BackupManual(destino, quando(14, "10:02:00")));
    QFile f(destino + ".ang");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "primeira");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "Ocorreu um erro! Backup não foi feito!\nO arquivo " +
                                      QDir::toNativeSeparators(destino + ".ang") + " já existe.");
}

TEST_F(BackupTest, ManualBackupToAMissingFolderIsReported)
{
    const QString destino = dir->file("pasta_que_nao_existe/copia");
    EXPECT_FALSE(TBackup::BackupManual(destino, quando(14, "10:03:00")));
    EXPECT_FALSE(QFile::exists(destino + ".ang"));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const QStringList linhas = dialogs.lastText().split('\n');
    ASSERT_EQ(linhas.size(), 2) << dialogs.lastText().toStdString();
    EXPECT_EQ(linhas[0], "Ocorreu um erro! Backup não foi feito!");
    EXPECT_FALSE(linhas[1].trimmed().isEmpty());
}

// The dump and its copy hold password hashes: only their owner reads them.
TEST_F(BackupTest, DumpAndCopyReadableByTheOwnerOnly)
{
    const QString destino = dir->file("privada");
    ASSERT_TRUE(TBackup::BackupManual(destino, quando(14, "10:04:00")));
    const auto dono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                        QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    for (const QString& arquivo : {QDir(TBackup::PastaBackup()).filePath(dumps().value(0)), destino + ".ang"}) {
        const auto p = QFile::permissions(arquivo);
        EXPECT_EQ(p & dono, dono) << arquivo.toStdString();
        EXPECT_EQ(int(p & outros), 0) << arquivo.toStdString();
    }
}

// A scheduled dump that fails shows no box: it goes to the log table and the status bar.
TEST_F(BackupTest, FailedScheduledDumpIsLogged)
{
    agendar("08:30:00", "segunda", "s");
    DM_Bd().base_dados = "base_que_nao_existe";
    TAgendaBackup agenda;
    EXPECT_FALSE(agenda.Tick(quando(14, "08:30:05")));
    EXPECT_FALSE(agenda.UltimoErro().isEmpty());
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    Query log("SELECT INSTRUCAO, SITUACAO, MENSAGEM_ERRO, DATA, HORA FROM UTLOGATU");
    log.exec();
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.value(0).toString(), "Backup agendado");
    EXPECT_EQ(log.value(1).toString(), "Não executado");
    EXPECT_EQ(log.value(2).toString(), agenda.UltimoErro());
    EXPECT_EQ(log.value(3).toDate(), QDate(2026, 12, 14));
    EXPECT_EQ(log.value(4).toString(), "08:30:05");
    EXPECT_FALSE(log.next());
    EXPECT_TRUE(dumps().isEmpty());
}

TEST_F(BackupTest, FailedDumpIsReportedAndLeavesNoFile)
{
    DM_Bd().base_dados = "base_que_nao_existe";
    EXPECT_FALSE(TBackup::BackupManual(dir->file("falha"), quando(14, "11:00:00")));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // The reason follows on the next line (here the dump program's own text).
    EXPECT_TRUE(dialogs.lastText().startsWith("Ocorreu um erro! Backup não foi feito!\n")) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().contains("base_que_nao_existe")) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dumps().isEmpty());
    EXPECT_FALSE(QFile::exists(dir->file("falha.ang")));
}

TEST_F(BackupTest, FormEditsTheSchedule)
{
    TAgendaBackup agenda;
    TFrm_Extra_Backup f(&agenda);
    EXPECT_EQ(f.windowTitle(), "Backup");
    f.FormShow();
    f.EntrarAgenda();
    f.Chk_Dias[4]->setChecked(true);   // Sexta-Feira
    f.Edt_Horas->setText("17:45:00");
    f.SairAgenda();
    EXPECT_EQ(Query::scalar("SELECT sexta FROM agendar_bakup WHERE id = 1").toString(), "s");
    EXPECT_EQ(Query::scalar("SELECT TIME_FORMAT(hora, '%H:%i') FROM agendar_bakup WHERE id = 1").toString(), "17:45");
    f.escolherArquivo = [] { return QString(); };   // cancelled: nothing happens
    f.Btn_FazerBackupClick();
    EXPECT_TRUE(dumps().isEmpty());
    f.FormClose();
    EXPECT_FALSE(agenda.CDS_AgendarBakup.active());
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
}

namespace {
// What the keyboard does: each character typed into the widget with the focus.
void teclar(QWidget* w, const QString& texto)
{
    for (QChar c : texto) {
        QKeyEvent p(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &p);
        QKeyEvent r(QEvent::KeyRelease, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &r);
    }
}
void focar(QWidget* w)
{
    w->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(w->hasFocus()) << w->objectName().toStdString();
}
} // namespace

// As a user does it: tick days and type the time, moving from control to control, then leave the
// form by "Fechar", by Esc or by the window's close button; every change is stored.
TEST_F(BackupTest, ScheduleChangesAreStoredHoweverTheFormCloses)
{
    enum class Saida { Fechar, Esc, Janela };
    const struct {
        Saida saida;
        const char* nome;
    } casos[] = {{Saida::Fechar, "Fechar"}, {Saida::Esc, "Esc"}, {Saida::Janela, "janela"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Query::execute("UPDATE agendar_bakup SET segunda = 'n', domingo = 'n', hora = NULL WHERE id = 1");
        TAgendaBackup agenda;
        TFrm_Extra_Backup f(&agenda);
        f.show();
        QApplication::setActiveWindow(&f);
        focar(f.Chk_Dias[0]);   // Segunda-Feira
        f.Chk_Dias[0]->click();
        focar(f.Edt_Horas);
        teclar(f.Edt_Horas, "07:15");
        focar(f.Chk_Dias[6]);   // Domingo, the last control: the form is left from here
        f.Chk_Dias[6]->click();
        switch (c.saida) {
        case Saida::Fechar:
            focar(f.Btn_Fechar);
            f.Btn_Fechar->click();
            break;
        case Saida::Esc: {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(f.Chk_Dias[6], &esc);
            break;
        }
        case Saida::Janela:
            f.close();
            break;
        }
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(Query::scalar("SELECT CONCAT(segunda, domingo, TIME_FORMAT(hora, '%H:%i')) FROM agendar_bakup "
                                "WHERE id = 1").toString(),
                  "ss07:15");
        EXPECT_FALSE(agenda.CDS_AgendarBakup.active());
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    }
}

TEST_F(BackupTest, ImpossibleTimeIsRefused)
{
    Query::execute("UPDATE agendar_bakup SET hora = '08:30:00' WHERE id = 1");
    TAgendaBackup agenda;
    TFrm_Extra_Backup f(&agenda);
    f.show();
    QApplication::setActiveWindow(&f);
    const struct {
        const char* digitado;   // typed over the selected time; keys that make it impossible do nothing
        const char* guardado;   // what the row holds afterwards
        bool recusado;
    } casos[] = {{"25:99", "08:30", true}, {"24:00", "08:30", true}, {"1:", "08:30", true},
                 {"23:59", "23:59", false}, {"00:00", "00:00", false}, {"12:34:56", "12:34", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        dialogs.clear();
        focar(f.Edt_Horas);
        f.Edt_Horas->selectAll();
        teclar(f.Edt_Horas, c.digitado);
        focar(f.Chk_Dias[0]);
        EXPECT_EQ(Query::scalar("SELECT TIME_FORMAT(hora, '%H:%i') FROM agendar_bakup WHERE id = 1").toString(),
                  c.guardado);
        if (c.recusado) {
            EXPECT_EQ(dialogs.texts(), QStringList{TFrm_Extra_Backup::MsgHoraInvalida()});
            EXPECT_EQ(f.Edt_Horas->text().left(5), c.guardado);   // the stored time is shown again
        } else {
            EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
        }
    }
    // Text that bypasses the keyboard's check is refused as well.
    dialogs.clear();
    focar(f.Edt_Horas);
    f.Edt_Horas->setText("25:99");
    focar(f.Chk_Dias[1]);
    EXPECT_EQ(dialogs.texts(), QStringList{TFrm_Extra_Backup::MsgHoraInvalida()});
    f.close();
    EXPECT_NE(Query::scalar("SELECT TIME_FORMAT(hora, '%H:%i') FROM agendar_bakup WHERE id = 1").toString(), "25:99");
    EXPECT_FALSE(Query::scalar("SELECT hora FROM agendar_bakup WHERE id = 1").isNull());
}

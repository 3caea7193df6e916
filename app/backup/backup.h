#pragma once
// Database dumps: on demand from the backup form and at the scheduled time of the chosen
// weekdays from the main window's timer. The dump program (mariadb-dump or mysqldump) runs with
// an argument vector and reads the credentials from a temporary option file only we can read.
#include "platform/db/dataset.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace TBackup {

// "Backup_1.0.7_dd-mm-yyyy hh-mm.ang"
QString NomeArquivo(const QDateTime& quando);
// The dump folder under the program's folder.
QString PastaBackup();
// Where the dump program is looked for before the search path: the program's mysql/bin folder
// and the folder named in config.ini ([BACKUP] pasta_dump).
QStringList PastasPrograma();
QString ProgramaDump();

struct Resultado {
    bool ok = false;
    QString arquivo;   // the dump file written
    QString erro;      // why it failed (for logs; never holds the password)
};
// Dumps the database of the company logged in into the backup folder. A dump of the same minute
// replaces the earlier one; a failed dump leaves no file behind.
Resultado Dump(const QDateTime& quando);

// "Fazer Backup Agora" after the user chose a name: dumps, then copies the dump to name + ".ang"
// (an existing file there is left as it is). Shows "Ocorreu um erro! Backup não foi feito!" when
// no dump was made. Returns whether the dump was made.
bool BackupManual(const QString& nomeEscolhido, const QDateTime& quando);

} // namespace TBackup

// The schedule row (agendar_bakup, id 1) and the scheduled run.
class TAgendaBackup {
public:
    TAgendaBackup();
    ~TAgendaBackup();
    zel::db::DataSet CDS_AgendarBakup;

    void abrir();    // opens the row when closed
    void fechar();   // posts a pending edit and closes
    // One tick of the timer at `agora`: dumps when the minute matches `hora` and today's weekday
    // column holds exactly "s". Returns whether a dump ran. One dump per scheduled minute, even
    // when the timer ticks twice in it.
    bool Tick(const QDateTime& agora);

private:
    QString ultimoMinuto_;
};

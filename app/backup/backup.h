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
// The dump folder, "backup" under the user's data folder (an installed program's folder may be
// read-only).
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

// "Fazer Backup Agora" after the user chose a name: dumps, then copies the dump to name + ".ang".
// When no dump was made or the copy was not written (a folder that does not exist, an existing
// file, which is left as it is) shows "Ocorreu um erro! Backup não foi feito!" with the reason on
// the next line; a copy written is reported with its path ("Backup realizado com sucesso!", then
// "Arquivo: " and the path). Returns whether the copy was written.
bool BackupManual(const QString& nomeEscolhido, const QDateTime& quando);
// Copies the dump to a new file readable by its owner only; the reason when it was not written
// whole (empty on success).
QString Copiar(const QString& origem, const QString& destino);
// Writes a failed scheduled backup to the log table (UTLOGATU).
void RegistrarFalha(const QString& motivo, const QDateTime& quando);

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
    // when the timer ticks twice in it. A failed dump is written to the log table and kept in
    // UltimoErro (no box: nobody may be at the machine).
    bool Tick(const QDateTime& agora);
    // Why the last scheduled dump failed; empty once one succeeded.
    const QString& UltimoErro() const { return ultimoErro_; }

private:
    QString ultimoMinuto_;
    QString ultimoErro_;
};

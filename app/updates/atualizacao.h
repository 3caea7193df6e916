#pragma once
// Database update scripts: numbered statements stored in UTALTARQ, run in order above the
// company's version (empresa.versao), each run logged in UTLOGATU. For the "adm" login only.
#include "platform/db/dataset.h"

#include <QString>
#include <QStringList>

class TAtualizacao {
public:
    TAtualizacao();

    // The pending versions (VERSAO above the company's version, ascending); the registration
    // window edits the same dataset.
    zel::db::DataSet CDS_Pendentes;

    // Company row values shown in the status bars.
    int empresaId = 0;
    QString codCliente;   // Cod_cliente formatted "#0000"
    QString versaoAtual;

    // Only the "adm" login may run or register scripts.
    static bool Permitido();

    // Reads the company row and opens the pending list.
    void abrir();
    void fechar();
    int pendentes() const { return CDS_Pendentes.recordCount(); }

    struct Resultado {
        bool concluido = false;    // the run went through every pending version
        bool erro = false;         // the run stopped on a failure (mensagem says which and why)
        QStringList falharam;      // the version whose statement failed
        int executadas = 0;
        QString mensagem;          // what the window shows
    };
    // Runs every pending version in order; each statement that runs moves the company version to
    // it, together with its log line. A failing statement is logged "Não executado" with the
    // server's message and stops the run there: the company version stays below it, so the next
    // run starts with it again. A log line or version that cannot be written stops the run too,
    // and the message gives the reason.
    Resultado processar();

    // Highest stored version (all of them, not only pending ones); 0 when none.
    static int UltimaVersao();
    // Statements run as written (the administrator's own SQL).
    static void ExecutarInstrucao(const QString& instrucao);
};

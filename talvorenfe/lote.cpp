#include "talvorenfe/lote.h"

#include "talvorenfe/configuracao.h"
#include "talvorenfe/dialogo.h"
#include "talvorenfe/exportacao.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace tv {

QString NumeroLoteTexto(qint32 numero)
{
    const qint64 n = numero;
    const QString digitos = QString::number(n < 0 ? -n : n).rightJustified(12, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digitos : digitos;
}

namespace {

// Every line of a signed document; a line holding "?>" loses everything up to it, so each
// document's XML declaration goes away.
QByteArray LinhasDoDocumento(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                                     .arg(caminho, f.errorString()).toStdString());
    QByteArray conteudo = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("Erro ao ler o arquivo %1: %2").arg(caminho, f.errorString()).toStdString());
    QList<QByteArray> linhas = conteudo.split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    QByteArray saida;
    for (QByteArray l : linhas) {
        if (l.endsWith('\r'))
            l.chop(1);
        const qsizetype p = l.indexOf("?>");
        if (p >= 0)
            l = l.mid(p + 2);
        saida += l + "\r\n";
    }
    return saida;
}

void Grava(QFile& f, const QByteArray& bytes)
{
    if (f.write(bytes) != bytes.size())
        throw std::runtime_error(QStringLiteral("Erro ao gravar o arquivo %1: %2")
                                     .arg(f.fileName(), f.errorString()).toStdString());
}

} // namespace

int GeraLote(qint32 numero, const QString& arquivoAssinado, bool mostraLista)
{
    const QString pastaAssinados = LeConfiguracao(QStringLiteral("PathPrincipal"), QStringLiteral("/nfe-app"))
                                   + QStringLiteral("/nfe/arquivos/assinado/");
    const QString numeroTexto = NumeroLoteTexto(numero);

    QStringList lista;
    if (!arquivoAssinado.isEmpty()) {
        lista << arquivoAssinado;
    } else {
        // Name order, as the directory search of the host platform gives it.
        const QStringList nomes = QDir(pastaAssinados).entryList({QStringLiteral("*assinado.xml")}, QDir::Files, QDir::Name);
        for (const QString& nome : nomes)
            if (nome.startsWith(QLatin1String("NFe")))
                lista << nome;
    }
    if (lista.join(QString()).trimmed().isEmpty())
        return LoteSemArquivos;

    if (mostraLista) {
        QStringList marcados;
        if (dialogo().listaArquivos(QStringLiteral("NFe Assinadas | ") + pastaAssinados, lista, marcados) != mrOk)
            return LoteCancelado;
        lista = marcados;
    }

    try {
        const QString arquivoLote = LeConfiguracao(QStringLiteral("PathPrincipal"), QStringLiteral("/nfe-app"))
                                    + QStringLiteral("/nfe/lotes/") + numeroTexto + QStringLiteral("-env-lot.xml");
        const QString versao = LeConfiguracao(QStringLiteral("VerProc"), QStringLiteral("2.00"));
        QFile lote(arquivoLote);
        if (!lote.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                                         .arg(arquivoLote, lote.errorString()).toStdString());
        Grava(lote, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
        Grava(lote, "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" + versao.toUtf8() + "\">\r\n");
        Grava(lote, " <idLote>" + numeroTexto.toUtf8() + "</idLote>\r\n");
        for (const QString& entrada : lista) {
            const QString caminho = arquivoAssinado.isEmpty() ? pastaAssinados + entrada : entrada;
            const QString novo = caminho.left(std::max<qsizetype>(0, caminho.size() - 12)) + numeroTexto + QStringLiteral("-env-lot.xml");
            // The file is renamed even when copying it failed, and the failure then ends the batch.
            std::exception_ptr falha;
            try {
                Grava(lote, LinhasDoDocumento(caminho));
            } catch (...) {
                falha = std::current_exception();
            }
            if (QFile::exists(novo))
                QFile::remove(novo);
            if (QFile::exists(caminho) && !QFile::rename(caminho, novo) && !falha)
                throw std::runtime_error(QStringLiteral("Não foi possível renomear %1 para %2.").arg(caminho, novo).toStdString());
            if (falha)
                std::rethrow_exception(falha);
        }
        Grava(lote, "</enviNFe>\r\n");
        if (!lote.flush())
            throw std::runtime_error(QStringLiteral("Erro ao gravar o arquivo %1: %2")
                                         .arg(arquivoLote, lote.errorString()).toStdString());
        return LoteGravado;
    } catch (const std::exception& e) {
        Avisa(QStringLiteral("Erro 97 - GerarLote.") + CR + QString::fromUtf8(e.what()));
        return LoteFalhou;
    }
}

} // namespace tv

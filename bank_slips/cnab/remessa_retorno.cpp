#include "bank_slips/cnab/remessa_retorno.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include "bank_slips/cnab/arquivo_cnab.h"
#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/vorq_banco_class.h"
#include "bank_slips/vorq_boleto.h"

namespace vorq {

namespace {

const QChar Quebra = QLatin1Char('\n');

// The folder a remittance goes to: set, created when missing, and never the program's own.
QString PastaRemessa(const QString& informada)
{
    const QString pasta = informada.trimmed();
    auto invalida = [&]() { return EVorqBoleto(QStringLiteral("Diretório inválido:") + Quebra + informada); };
    if (pasta.isEmpty())
        throw invalida();
    const QString absoluta = QDir(pasta).absolutePath();
    if (QCoreApplication::instance() &&
        QDir(absoluta) == QDir(QCoreApplication::applicationDirPath()))
        throw invalida();
    if (!QDir().mkpath(absoluta) || !QFileInfo(absoluta).isDir())
        throw invalida();
    return absoluta;
}

QByteArray LerLimitado(QIODevice& d, const QString& nome)
{
    // In pieces, so a small file costs a small buffer and a huge one stops at the limit.
    QByteArray dados;
    while (!d.atEnd() || d.bytesAvailable() > 0) {
        const QByteArray pedaco = d.read(1 << 20);
        if (pedaco.isEmpty())
            break;
        dados += pedaco;
        if (dados.size() > zel::cnab::TamanhoMaximoRetorno)
            throw EVorqBoleto(QStringLiteral("Arquivo de retorno grande demais: %1").arg(nome));
    }
    return dados;
}

QString TresDigitos(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

} // namespace

QString GerarRemessaArquivo(TVorqBoleto& Boleto, int NumeroRemessa)
{
    if (Boleto.ListadeBoletos().Count() == 0)
        throw EVorqBoleto(QStringLiteral("Lista de Boletos está vazia"));
    Boleto.ChecarDadosObrigatorios();
    const QString pasta = PastaRemessa(Boleto.DirArqRemessa);

    TVorqBancoClass& banco = Boleto.Banco().BancoClass();
    QString nome;
    if (!Boleto.NomeArqRemessa.trimmed().isEmpty()) {
        const QString seguro = zel::cnab::NomeArquivoSeguro(Boleto.NomeArqRemessa);
        if (seguro.isEmpty())
            throw EVorqBoleto(QStringLiteral("Nome do arquivo de remessa inválido: %1").arg(Boleto.NomeArqRemessa));
        nome = QDir(pasta).filePath(seguro);
    } else {
        nome = banco.CalcularNomeArquivoRemessa();
        // A bank's own naming stays inside the folder too.
        const QString dentro = QDir(pasta).filePath(zel::cnab::NomeArquivoSeguro(nome));
        if (QFileInfo(nome).absoluteDir() != QDir(pasta))
            nome = dentro;
    }

    QStringList linhas;
    int tamanho = 400;
    try {
        const TListadeBoletos& lista = Boleto.ListadeBoletos();
        if (Boleto.LayoutRemessa == c240) {
            tamanho = 240;
            linhas.append(banco.GerarRegistroHeader240(NumeroRemessa));
            for (int i = 0; i < lista.Count(); ++i)
                linhas.append(banco.GerarRegistroTransacao240(lista[i]));
            linhas.append(banco.GerarRegistroTrailler240(linhas));
        } else {
            banco.GerarRegistroHeader400(NumeroRemessa, linhas);
            for (int i = 0; i < lista.Count(); ++i)
                banco.GerarRegistroTransacao400(lista[i], linhas);
            banco.GerarRegistroTrailler400(linhas);
        }
        zel::cnab::GravarArquivo(nome, zel::cnab::CodificarRemessa(linhas, tamanho, banco.TamanhoHeaderRemessa(tamanho)));
    } catch (const zel::cnab::ErroCnab& e) {
        throw EVorqBoleto(e.Mensagem());
    }
    return nome;
}

void LerRetornoArquivo(TVorqBoleto& Boleto, const QByteArray* Dados)
{
    Boleto.ListadeBoletos().Clear();
    QString nome;
    QByteArray bytes;
    if (Dados) {
        if (Dados->size() > zel::cnab::TamanhoMaximoRetorno)
            throw EVorqBoleto(QStringLiteral("Arquivo de retorno grande demais."));
        bytes = *Dados;
    } else {
        if (Boleto.NomeArqRetorno.trimmed().isEmpty())
            throw EVorqBoleto(QStringLiteral("NomeArqRetorno deve ser informado."));
        nome = Boleto.NomeArqRetorno;
        if (!QFileInfo(nome).isFile())
            nome = QDir(Boleto.DirArqRetorno.trimmed()).filePath(Boleto.NomeArqRetorno);
        QFile f(nome);
        if (!QFileInfo(nome).isFile() || !f.open(QIODevice::ReadOnly))
            throw EVorqBoleto(QStringLiteral("Arquivo não encontrado:") + Quebra + nome);
        bytes = LerLimitado(f, nome);
    }

    try {
        const QStringList linhas = zel::cnab::LinhasRetorno(bytes);
        if (linhas.isEmpty())
            throw EVorqBoleto(QStringLiteral("O Arquivo de Retorno:") + Quebra + nome + Quebra + QStringLiteral("está vazio.") +
                              Quebra + QStringLiteral(" Não há dados para processar"));
        const QString& primeira = linhas.first();
        QString codigoBanco;
        if (primeira.size() == 240) {
            if (primeira.at(142) != QLatin1Char('2'))
                throw EVorqBoleto(nome + Quebra + QStringLiteral("Não é um arquivo de Retorno de cobrança com layout CNAB240"));
            codigoBanco = primeira.left(3);
            Boleto.LayoutRemessa = c240;
        } else if (primeira.size() == 400) {
            if (!primeira.startsWith(QLatin1String("02RETORNO")))
                throw EVorqBoleto(nome + Quebra + QStringLiteral("Não é um arquivo de Retorno de cobrança com layout CNAB400"));
            codigoBanco = primeira.mid(76, 3);
            Boleto.LayoutRemessa = c400;
        } else {
            throw EVorqBoleto(nome + Quebra + QStringLiteral("Não é um arquivo de  Retorno de cobrança CNAB240 ou CNAB400"));
        }

        const TVorqBancoClass& atual = Boleto.Banco().BancoClass();
        if (codigoBanco != TresDigitos(atual.Numero()) && codigoBanco != TresDigitos(atual.NumeroCorrespondente())) {
            if (!Boleto.LeCedenteRetorno)
                throw EVorqBoleto(QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));
            bool ok = false;
            const int numero = codigoBanco.toInt(&ok);
            Boleto.Banco().setTipoCobranca(TVorqBoleto::GetTipoCobranca(ok ? numero : 0));
        }

        TVorqBancoClass& banco = Boleto.Banco().BancoClass();
        if (Boleto.LayoutRemessa == c240)
            banco.LerRetorno240(linhas);
        else
            banco.LerRetorno400(linhas);
    } catch (const zel::cnab::ErroCnab& e) {
        throw EVorqBoleto(e.Mensagem());
    }
}

QString TVorqBoleto::GerarRemessa(int NumeroRemessa) { return GerarRemessaArquivo(*this, NumeroRemessa); }

void TVorqBoleto::LerRetorno(QIODevice* AStream)
{
    if (!AStream) {
        LerRetornoArquivo(*this, nullptr);
        return;
    }
    // Read from the start, as the component always did.
    if (!AStream->isSequential())
        AStream->seek(0);
    const QByteArray dados = LerLimitado(*AStream, QString());
    LerRetornoArquivo(*this, &dados);
}

} // namespace vorq

#include "bank_slips/cnab/remessa_retorno.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>

#include "bank_slips/cnab/arquivo_cnab.h"
#include "bank_slips/cnab/inscricao_cnab.h"
#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/vorq_banco_class.h"
#include "bank_slips/vorq_boleto.h"
#include "platform/sys/arquivo_em_gravacao.h"

namespace vorq {

namespace {

const QChar Quebra = QLatin1Char('\n');

// The folder a remittance goes to: set, created when missing (the user's alone), and never the
// program's own.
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
    if (!zel::sys::criarPastaPrivada(absoluta))
        throw invalida();
    return absoluta;
}

QByteArray LerLimitado(QIODevice& d, const QString& nome)
{
    // In pieces, so a small file costs a small buffer and a huge one stops at the limit.
    QByteArray dados;
    if (!d.isSequential() && d.size() > 0)
        dados.reserve(qMin(d.size(), zel::cnab::TamanhoMaximoRetorno + 1));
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

// Runs what one title needs, a refusal naming that title so the clerk knows which one to mend.
template <class F>
void NomeandoTitulo(const TVorqTitulo& t, F&& f)
{
    auto nomeado = [&](const QString& m) {
        if (m.startsWith(QStringLiteral("Título ")))
            return EVorqBoleto(m);
        QString quem = QStringLiteral("Título %1, parcela %2").arg(t.NumeroDocumento.trimmed()).arg(t.Parcela());
        if (!t.Sacado.NomeSacado.trimmed().isEmpty())
            quem += QStringLiteral(" (%1)").arg(t.Sacado.NomeSacado.trimmed());
        return EVorqBoleto(quem + QStringLiteral(": ") + m);
    };
    try {
        f();
    } catch (const zel::cnab::ErroCnab& e) {
        throw nomeado(e.Mensagem());
    } catch (const EVorqBoleto& e) {
        throw nomeado(e.Mensagem());
    }
}

// The title's records as its remittance writes them, on a scratch copy of the component (a layout
// object of its own, the beneficiary and the title copied): the account's digits, the
// inscriptions and every value the file takes pass the same fields as in the file, and nothing of
// the component, its layout's counters or the title changes. A format the bank has no remittance
// in refuses the whole file when it is written, not this title.
void ChecarRemessaDoTitulo(const TVorqBoleto& Boleto, const TVorqTitulo& Titulo)
{
    TVorqBoleto ensaio;
    ensaio.Banco().setTipoCobranca(Boleto.Banco().TipoCobranca());
    ensaio.Banco().setTamanhoMaximoNossoNum(Boleto.Banco().TamanhoMaximoNossoNum());
    ensaio.Cedente().CopiarDe(Boleto.Cedente());
    ensaio.LayoutRemessa = Boleto.LayoutRemessa;
    ensaio.Homologacao = Boleto.Homologacao;
    ensaio.ImprimirMensagemPadrao = Boleto.ImprimirMensagemPadrao;
    ensaio.DataArquivo = Boleto.DataArquivo;
    ensaio.NumeroArquivo = Boleto.NumeroArquivo;
    TVorqTitulo& titulo = ensaio.CriarTituloNaLista();
    titulo.CopiarDe(Titulo);
    TVorqBancoClass& banco = ensaio.Banco().BancoClass();
    QStringList linhas;
    try {
        if (ensaio.LayoutRemessa == c240) {
            linhas.append(banco.GerarRegistroHeader240(1));
            linhas.append(banco.GerarRegistroTransacao240(titulo));
            linhas.append(banco.GerarRegistroTrailler240(linhas));
        } else {
            banco.GerarRegistroHeader400(1, linhas);
            banco.GerarRegistroTransacao400(titulo, linhas);
            banco.GerarRegistroTrailler400(linhas);
        }
    } catch (const EVorqNaoImplementado&) {
    }
}

} // namespace

void DoTitulo(const TVorqTitulo& Titulo, const std::function<void()>& Passo) { NomeandoTitulo(Titulo, Passo); }

void ChecarTituloDoBoleto(TVorqBoleto& Boleto, const TVorqTitulo& Titulo)
{
    TVorqBanco& banco = Boleto.Banco();
    NomeandoTitulo(Titulo, [&] {
        // The layout that makes no slip (no bank chosen) has no bar code to check; its writer
        // refuses the file by itself.
        const QString barras = banco.MontarCodigoBarras(Titulo);
        if (barras.isEmpty())
            return;
        if (barras.size() != 44)
            throw EVorqBoleto(QStringLiteral("o código de barras do boleto não pôde ser montado."));
        banco.MontarLinhaDigitavel(barras, Titulo);
        banco.MontarCampoCodigoCedente(Titulo);
        banco.MontarCampoNossoNumero(Titulo);
        banco.MontarCampoCarteira(Titulo);
        // the interest and fine the slip prints
        QStringList mensagens;
        Boleto.AdicionarMensagensPadroes(Titulo, mensagens);
        // A slip the bank's file would refuse is no slip to print or store: the two never disagree.
        ChecarRemessaDoTitulo(Boleto, Titulo);
    });
}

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

    // A title whose slip could not be printed is no title to register at the bank.
    const TListadeBoletos& lista = Boleto.ListadeBoletos();
    for (int i = 0; i < lista.Count(); ++i)
        ChecarTituloDoBoleto(Boleto, lista[i]);

    QStringList linhas;
    int tamanho = 400;
    try {
        if (Boleto.LayoutRemessa == c240) {
            tamanho = 240;
            linhas.append(banco.GerarRegistroHeader240(NumeroRemessa));
            for (int i = 0; i < lista.Count(); ++i)
                NomeandoTitulo(lista[i], [&] { linhas.append(banco.GerarRegistroTransacao240(lista[i])); });
            linhas.append(banco.GerarRegistroTrailler240(linhas));
        } else {
            banco.GerarRegistroHeader400(NumeroRemessa, linhas);
            for (int i = 0; i < lista.Count(); ++i)
                NomeandoTitulo(lista[i], [&] { banco.GerarRegistroTransacao400(lista[i], linhas); });
            banco.GerarRegistroTrailler400(linhas);
        }
        zel::cnab::GravarArquivoNovo(nome, zel::cnab::CodificarRemessa(linhas, tamanho, banco.TamanhoHeaderRemessa(tamanho)));
    } catch (const zel::cnab::ErroCnab& e) {
        throw EVorqBoleto(e.Mensagem());
    }
    return nome;
}

QString CodigoBancoRetorno(const QString& PrimeiraLinha)
{
    if (PrimeiraLinha.size() == 240)
        return PrimeiraLinha.left(3);
    if (PrimeiraLinha.size() == 400)
        return PrimeiraLinha.mid(76, 3);
    return {};
}

QStringList LinhasArquivoRetorno(const QString& Nome)
{
    const QFileInfo info(Nome);
    QFile f(Nome);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        throw EVorqBoleto(QStringLiteral("Arquivo não encontrado:") + Quebra + Nome);
    // By its size first, so a huge file is refused before a byte of it is read.
    if (info.size() > zel::cnab::TamanhoMaximoRetorno)
        throw EVorqBoleto(QStringLiteral("Arquivo de retorno grande demais: %1 (%2 MB; o limite é %3 MB).")
                              .arg(Nome)
                              .arg((info.size() + (1 << 20) - 1) >> 20)
                              .arg(zel::cnab::TamanhoMaximoRetorno >> 20));
    try {
        // A plain ASCII file (the usual one) is cut into lines as it is read, a piece at a time:
        // its bytes are never held whole beside its lines. Any other is read whole and decoded.
        QStringList linhas;
        QByteArray pedaco(qsizetype(1) << 20, Qt::Uninitialized);
        qsizetype guardados = 0;   // the start of a line, kept at the front for the next piece
        qint64 lidos = 0;
        for (;;) {
            if (guardados == pedaco.size())
                pedaco.resize(pedaco.size() * 2);
            const qint64 n = qMax<qint64>(0, f.read(pedaco.data() + guardados, pedaco.size() - guardados));
            lidos += n;
            if (lidos > zel::cnab::TamanhoMaximoRetorno)
                throw EVorqBoleto(QStringLiteral("Arquivo de retorno grande demais: %1").arg(Nome));
            const char* novos = pedaco.constData() + guardados;
            if (!std::all_of(novos, novos + n, [](char c) { return uchar(c) < 0x80; })) {
                if (!f.seek(0))
                    throw EVorqBoleto(QStringLiteral("Arquivo não encontrado:") + Quebra + Nome);
                pedaco.clear();
                linhas.clear();
                return zel::cnab::LinhasRetorno(LerLimitado(f, Nome));
            }
            const qsizetype ate = guardados + qsizetype(n);
            const qsizetype usados = zel::cnab::CortarLinhasAscii(QByteArrayView(pedaco.constData(), ate), n == 0, linhas);
            if (n == 0)
                return linhas;
            guardados = ate - usados;
            std::memmove(pedaco.data(), pedaco.constData() + usados, size_t(guardados));
        }
    } catch (const zel::cnab::ErroCnab& e) {
        throw EVorqBoleto(e.Mensagem() + Quebra + QStringLiteral("Arquivo: ") + Nome);
    }
}

void LerRetornoLinhas(TVorqBoleto& Boleto, const QStringList& linhas, const QString& nome)
{
    Boleto.ListadeBoletos().Clear();
    Boleto.setInicioLeitura(QDateTime::currentDateTime());
    const auto fim = qScopeGuard([&Boleto] { Boleto.setInicioLeitura({}); });
    try {
        if (linhas.isEmpty())
            throw EVorqBoleto(QStringLiteral("O Arquivo de Retorno:") + Quebra + nome + Quebra + QStringLiteral("está vazio.") +
                              Quebra + QStringLiteral(" Não há dados para processar"));
        const QString& primeira = linhas.first();
        const QString codigoBanco = CodigoBancoRetorno(primeira);
        if (primeira.size() == 240) {
            if (primeira.at(142) != QLatin1Char('2'))
                throw EVorqBoleto(nome + Quebra + QStringLiteral("Não é um arquivo de Retorno de cobrança com layout CNAB240"));
            Boleto.LayoutRemessa = c240;
        } else if (primeira.size() == 400) {
            if (!primeira.startsWith(QLatin1String("02RETORNO")))
                throw EVorqBoleto(nome + Quebra + QStringLiteral("Não é um arquivo de Retorno de cobrança com layout CNAB400"));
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

void LerRetornoArquivo(TVorqBoleto& Boleto, const QByteArray* Dados)
{
    Boleto.ListadeBoletos().Clear();
    QString nome;
    QStringList linhas;
    if (Dados) {
        if (Dados->size() > zel::cnab::TamanhoMaximoRetorno)
            throw EVorqBoleto(QStringLiteral("Arquivo de retorno grande demais."));
        try {
            linhas = zel::cnab::LinhasRetorno(*Dados);
        } catch (const zel::cnab::ErroCnab& e) {
            throw EVorqBoleto(e.Mensagem());
        }
    } else {
        if (Boleto.NomeArqRetorno.trimmed().isEmpty())
            throw EVorqBoleto(QStringLiteral("NomeArqRetorno deve ser informado."));
        nome = Boleto.NomeArqRetorno;
        if (!QFileInfo(nome).isFile())
            nome = QDir(Boleto.DirArqRetorno.trimmed()).filePath(Boleto.NomeArqRetorno);
        linhas = LinhasArquivoRetorno(nome);
    }
    LerRetornoLinhas(Boleto, linhas, nome);
}

namespace {

// The digits of a text without the zeros on their left.
QString Numero(const QString& t)
{
    QString d;
    for (const QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d += c;
    qsizetype i = 0;
    while (i < d.size() && d.at(i) == QLatin1Char('0'))
        ++i;
    return d.mid(i);
}

// A CNPJ or CPF as the file holds it without marks or the zeros on their left: empty where the
// file leaves it blank or zero. (Compared by MesmaInscricao: zeros on the left make a CPF only by
// its kind, and a CNPJ's letters count.)
QString Inscricao(const QString& t)
{
    const QString s = zel::cnab::InscricaoSemMarcas(t);
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char('0'))
        ++i;
    return s.mid(i);
}

// A branch or account as the file and the account hold it: the same number, written with or
// without its check digit on either side.
bool MesmoNumero(const QString& arquivo, const QString& digitoArquivo, const QString& conta, const QString& digitoConta)
{
    const QString a = Numero(arquivo), ad = Numero(arquivo + digitoArquivo);
    const QString c = Numero(conta), cd = Numero(conta + digitoConta);
    return a == c || a == cd || ad == c || ad == cd;
}

QString ComDigito(const QString& numero, const QString& digito)
{
    return digito.trimmed().isEmpty() ? numero.trimmed() : numero.trimmed() + QLatin1Char('-') + digito.trimmed();
}

// At most this many lines are read for the beneficiary: the header, the batch header and the
// first details carry it, and the file's last line closes it.
constexpr qsizetype LinhasDoCedente = 12;

} // namespace

void ConferirRetornoDoCedente(const TVorqBoleto& Boleto, const QStringList& Linhas, const QString& Nome)
{
    if (Linhas.isEmpty())
        return;  // the reader says the file is empty
    const QString& primeira = Linhas.first();
    const bool retorno = (primeira.size() == 240 && primeira.at(142) == QLatin1Char('2'))
        || (primeira.size() == 400 && primeira.startsWith(QLatin1String("02RETORNO")));
    if (!retorno)
        return;  // the reader says it is no return file
    const QString codigo = CodigoBancoRetorno(primeira);
    const TVorqBancoClass& banco = Boleto.Banco().BancoClass();
    if (codigo != TresDigitos(banco.Numero()) && codigo != TresDigitos(banco.NumeroCorrespondente()))
        throw EVorqBoleto(QStringLiteral("O arquivo de retorno %1 é do banco %2 e a conta escolhida é do banco %3 (%4). "
                                         "Favor escolher a conta do banco do arquivo.")
                              .arg(Nome, codigo, TresDigitos(banco.Numero()), banco.Nome()));

    // The beneficiary as the file carries it: the account's layout reads it into a copy of the
    // account's beneficiary, so whatever the layout does not carry stays the account's.
    const TVorqCedente& c = Boleto.Cedente();
    TVorqBoleto copia;
    copia.Banco().setTipoCobranca(Boleto.Banco().TipoCobranca());
    TVorqCedente& a = copia.Cedente();
    a.Nome = c.Nome;
    a.CodigoCedente = c.CodigoCedente;
    a.CodigoTransmissao = c.CodigoTransmissao;
    a.AgenciaDigito = c.AgenciaDigito;
    a.ContaDigito = c.ContaDigito;
    a.Modalidade = c.Modalidade;
    a.Convenio = c.Convenio;
    a.ResponEmissao = c.ResponEmissao;
    a.CaracTitulo = c.CaracTitulo;
    a.TipoDocumento = c.TipoDocumento;
    a.setTipoInscricao(c.TipoInscricao());
    a.setCNPJCPF(c.CNPJCPF());
    a.setAgencia(c.Agencia());
    a.setConta(c.Conta());
    copia.LeCedenteRetorno = true;
    copia.NomeArqRetorno = Boleto.NomeArqRetorno;
    QStringList amostra = Linhas.mid(0, LinhasDoCedente);
    if (Linhas.size() > LinhasDoCedente)
        amostra.append(Linhas.last());
    try {
        LerRetornoLinhas(copia, amostra, Nome);
    } catch (const std::exception&) {
        // Before the first title it is the header or the beneficiary that is wrong: the file is
        // refused with the reader's message. Within the titles the beneficiary was read already,
        // and the titles' own faults are the reading's to report.
        if (copia.ListadeBoletos().Count() == 0)
            throw;
    }
    if (copia.Banco().TipoCobranca() != Boleto.Banco().TipoCobranca())
        throw EVorqBoleto(QStringLiteral("O arquivo de retorno %1 é de outro banco que o da conta escolhida.").arg(Nome));

    // A field the file leaves blank or zero is one the layout does not carry (the readers clear
    // what their file lacks); a layout may carry the beneficiary code in the account's place.
    QStringList diferencas;
    if (!Inscricao(a.CNPJCPF()).isEmpty() && !zel::cnab::MesmaInscricao(a.CNPJCPF(), c.CNPJCPF(), a.TipoInscricao()))
        diferencas << QStringLiteral("CNPJ/CPF do arquivo %1, da empresa %2").arg(a.CNPJCPF(), c.CNPJCPF());
    if (!Numero(a.Agencia()).isEmpty() && !MesmoNumero(a.Agencia(), a.AgenciaDigito, c.Agencia(), c.AgenciaDigito))
        diferencas << QStringLiteral("agência do arquivo %1, da conta %2")
                          .arg(ComDigito(a.Agencia(), a.AgenciaDigito), ComDigito(c.Agencia(), c.AgenciaDigito));
    // the beneficiary code as a layout stores it in the account's place: its first digits, as many
    // as the place has (Banrisul's seven, without the code's two check digits)
    const QString codigoNaConta = Numero(c.CodigoCedente).left(Boleto.Banco().TamanhoConta());
    if (!Numero(a.Conta()).isEmpty() && !MesmoNumero(a.Conta(), a.ContaDigito, c.Conta(), c.ContaDigito)
        && !MesmoNumero(a.Conta(), a.ContaDigito, c.CodigoCedente, QString())
        && !MesmoNumero(a.Conta(), a.ContaDigito, codigoNaConta, QString()))
        diferencas << QStringLiteral("conta do arquivo %1, da conta escolhida %2")
                          .arg(ComDigito(a.Conta(), a.ContaDigito), ComDigito(c.Conta(), c.ContaDigito));
    if (!diferencas.isEmpty())
        throw EVorqBoleto(QStringLiteral("O arquivo de retorno %1 não é da conta escolhida: %2. Favor verificar o arquivo e a "
                                         "conta.")
                              .arg(Nome, diferencas.join(QStringLiteral("; "))));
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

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
#include "fiscal_toolkit/validation/validador.h"
#include "platform/sys/arquivo_em_gravacao.h"
#include "platform/text/texto.h"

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

namespace {

// Blank lines after the last record are no records: a file that ends with an empty line is read
// as the same file without it.
QStringList SemBrancosNoFim(const QStringList& linhas)
{
    qsizetype n = linhas.size();
    while (n > 0 && linhas.at(n - 1).trimmed().isEmpty())
        --n;
    return n == linhas.size() ? linhas : linhas.mid(0, n);
}

// A field of digits as a number; -1 when it holds anything else (blank included).
qint64 NumeroNoCampo(const QString& linha, int posicao, int tamanho)
{
    const QString t = linha.mid(posicao - 1, tamanho);
    if (t.size() != tamanho)
        return -1;
    qint64 n = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// Every record of a file has the layout's width: a line cut short (a file cut inside its last
// record) or run on is named as the record readers name it.
void ConferirLarguras(const QStringList& linhas, int largura)
{
    for (qsizetype i = 0; i < linhas.size(); ++i)
        if (linhas.at(i).size() != largura)
            throw EVorqBoleto(QStringLiteral("Linha %1 com %2 posições; o layout pede %3.")
                                  .arg(i + 1)
                                  .arg(linhas.at(i).size())
                                  .arg(largura));
}

// The refusal of a file that is not whole or whose controls disagree with its records.
EVorqBoleto Incompleto(const QString& nome, const QString& motivo)
{
    const QString arquivo = nome.isEmpty() ? QStringLiteral("O arquivo de retorno") : QStringLiteral("O arquivo de retorno ") + nome;
    return EVorqBoleto(arquivo + QStringLiteral(" foi recusado: ") + motivo
                       + QStringLiteral(". Nada foi lido do arquivo; peça ao banco o arquivo completo e correto."));
}

QString TextoReais(qint64 centavos) { return zel::texto::TextoDinheiro(double(centavos) / 100.0); }

// CNAB 400: a header first, the trailer (record 9) last, and every record numbered one by one
// from the header's 000001 in positions 395-400, the trailer's number being the file's count.
void ConferirEstrutura400(const TVorqBancoClass& banco, const QStringList& linhas, const QString& nome)
{
    ConferirLarguras(linhas, 400);
    const qsizetype n = linhas.size();
    if (n < 2 || !linhas.last().startsWith(QLatin1Char('9')))
        throw Incompleto(nome, QStringLiteral("a linha %1, a última, não é o registro trailer (tipo 9): o arquivo está "
                                              "incompleto")
                                   .arg(n));
    if (!banco.RetornoNumeraRegistros400())
        return;
    for (qsizetype i = 0; i < n; ++i) {
        const qint64 numero = NumeroNoCampo(linhas.at(i), 395, 6);
        if (numero == i + 1)
            continue;
        const QString lido = linhas.at(i).mid(394, 6);
        throw Incompleto(nome, i + 1 == n
                                   ? QStringLiteral("o trailer, na linha %1, traz o número sequencial \"%2\" (posições 395 a "
                                                    "400) e o arquivo tem %1 registros")
                                         .arg(n)
                                         .arg(lido)
                                   : QStringLiteral("a linha %1 traz o número sequencial \"%2\" (posições 395 a 400) em vez de "
                                                    "%1: falta ou sobra registro antes dela")
                                         .arg(i + 1)
                                         .arg(lido));
    }
}

// A count a CNAB 240 trailer carries in six digits at Posicao against what was counted: Trailer
// names the record ("o trailer do lote"), OQue what it counts, Dono where the count was made.
void ConferirContagem(const QString& nome, const QString& l, qsizetype linha, const char* Trailer, int Posicao, const char* OQue,
                      const QString& Dono, qint64 Contados)
{
    if (NumeroNoCampo(l, Posicao, 6) == Contados)
        return;
    throw Incompleto(nome, QStringLiteral("%1, na linha %2, conta \"%3\" %4 (posições %5 a %6) e %7 tem %8")
                               .arg(QString::fromUtf8(Trailer))
                               .arg(linha)
                               .arg(l.mid(Posicao - 1, 6), QString::fromUtf8(OQue))
                               .arg(Posicao)
                               .arg(Posicao + 5)
                               .arg(Dono)
                               .arg(Contados));
}

// What the batch trailers of a CNAB 240 file say of its titles, where they say it.
struct TotaisDosLotes {
    qint64 titulos = 0;
    qint64 centavos = 0;
    QStringList linhasTitulos, linhasValores;   // the trailers that carry them
};

// CNAB 240 (the FEBRABAN frame every bank keeps): the file header, batches each opened by its
// header (record 1) and closed by its trailer (record 5), the file trailer (record 9) last. The
// batch trailer counts the batch's records (positions 18-23) and the file trailer the batches
// (18-23) and the file's records (24-29). What the batch trailers say of the titles and their
// amount, for the four kinds of collection (24-29 and 30-46, 47-52 and 53-69, 70-75 and 76-92,
// 93-98 and 99-115), is handed back to be compared with the titles the bank's reader reads.
TotaisDosLotes ConferirEstrutura240(const QStringList& linhas, const QString& nome)
{
    ConferirLarguras(linhas, 240);
    const qsizetype n = linhas.size();
    qsizetype loteAberto = 0;   // the line of the open batch's header, 0 when none is open
    qint64 registros = 0, lotes = 0;
    TotaisDosLotes totais;
    for (qsizetype i = 1; i < n; ++i) {
        const QString& l = linhas.at(i);
        const qsizetype linha = i + 1;
        const QChar tipo = l.at(7);
        if (tipo == QLatin1Char('1')) {
            if (loteAberto > 0)
                throw Incompleto(nome, QStringLiteral("a linha %1 abre um lote antes do trailer (registro 5) do lote aberto "
                                                      "na linha %2")
                                           .arg(linha)
                                           .arg(loteAberto));
            loteAberto = linha;
            ++lotes;
            registros = 1;
        } else if (tipo == QLatin1Char('2') || tipo == QLatin1Char('3') || tipo == QLatin1Char('4')) {
            if (loteAberto == 0)
                throw Incompleto(nome, QStringLiteral("a linha %1 (registro %2) está fora de um lote").arg(linha).arg(tipo));
            ++registros;
        } else if (tipo == QLatin1Char('5')) {
            if (loteAberto == 0)
                throw Incompleto(nome, QStringLiteral("a linha %1 é um trailer de lote sem lote aberto").arg(linha));
            ++registros;
            ConferirContagem(nome, l, linha, "o trailer do lote", 18, "registros",
                             QStringLiteral("o lote aberto na linha %1").arg(loteAberto), registros);
            // The totals of the kinds of collection, where the bank fills them.
            qint64 quantidade = 0, valor = 0;
            for (const int p : {24, 47, 70, 93}) {
                quantidade += qMax<qint64>(0, NumeroNoCampo(l, p, 6));
                valor += qMax<qint64>(0, NumeroNoCampo(l, p + 6, 17));
            }
            if (quantidade > 0)
                totais.linhasTitulos << QString::number(linha);
            if (valor > 0)
                totais.linhasValores << QString::number(linha);
            totais.titulos += quantidade;
            totais.centavos += valor;
            loteAberto = 0;
        } else if (tipo == QLatin1Char('9')) {
            if (loteAberto > 0)
                throw Incompleto(nome, QStringLiteral("o lote aberto na linha %1 não tem trailer (registro 5) antes do trailer "
                                                      "do arquivo, na linha %2")
                                           .arg(loteAberto)
                                           .arg(linha));
            if (linha != n)
                throw Incompleto(nome, QStringLiteral("o trailer do arquivo está na linha %1 e o arquivo continua até a linha %2")
                                           .arg(linha)
                                           .arg(n));
            ConferirContagem(nome, l, linha, "o trailer do arquivo", 18, "lotes", QStringLiteral("o arquivo"), lotes);
            ConferirContagem(nome, l, linha, "o trailer do arquivo", 24, "registros", QStringLiteral("o arquivo"), n);
            return totais;
        } else {
            throw Incompleto(nome, QStringLiteral("a linha %1 tem o tipo de registro \"%2\" (posição 8), que o leiaute CNAB "
                                                  "240 não tem")
                                       .arg(linha)
                                       .arg(tipo));
        }
    }
    throw Incompleto(nome, loteAberto > 0 ? QStringLiteral("o arquivo termina na linha %1 sem o trailer do lote aberto na "
                                                           "linha %2 (registro 5) e sem o trailer do arquivo (registro 9)")
                                                .arg(n)
                                                .arg(loteAberto)
                                          : QStringLiteral("o arquivo termina na linha %1 sem o trailer do arquivo (registro 9)")
                                                .arg(n));
}

// The titles the bank's reader read against what the batch trailers say of them.
void ConferirTotais240(const TotaisDosLotes& t, qint64 titulos, qint64 centavos, const QString& nome)
{
    const auto linhas = [](const QStringList& l) {
        return l.size() == 1 ? QStringLiteral("o trailer do lote, na linha %1,").arg(l.first())
                             : QStringLiteral("os trailers dos lotes, nas linhas %1,").arg(l.join(QStringLiteral(", ")));
    };
    if (!t.linhasTitulos.isEmpty() && t.titulos != titulos)
        throw Incompleto(nome, QStringLiteral("%1 conta%2 %3 títulos e o arquivo traz %4")
                                   .arg(linhas(t.linhasTitulos), t.linhasTitulos.size() == 1 ? QString() : QStringLiteral("m"))
                                   .arg(t.titulos)
                                   .arg(titulos));
    if (!t.linhasValores.isEmpty() && t.centavos != centavos)
        throw Incompleto(nome, QStringLiteral("%1 soma%2 %3 em títulos e os títulos do arquivo somam %4")
                                   .arg(linhas(t.linhasValores), t.linhasValores.size() == 1 ? QString() : QStringLiteral("m"),
                                        TextoReais(t.centavos), TextoReais(centavos)));
}

// Reads the lines; Inteiro when they are the whole file, whose frame is then checked first.
void LerLinhas(TVorqBoleto& Boleto, const QStringList& linhasLidas, const QString& nome, bool Inteiro)
{
    const QStringList linhas = SemBrancosNoFim(linhasLidas);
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
        // A file cut short, or whose controls disagree with its records, is refused whole before
        // a title is read: none of it is trusted. The titles' count and amount the batch trailers
        // carry are compared with the titles as the bank's reader reads them, at the positions of
        // its layout, before the reading is over.
        if (!Inteiro) {
            if (Boleto.LayoutRemessa == c240)
                banco.LerRetorno240(linhas);
            else
                banco.LerRetorno400(linhas);
        } else if (Boleto.LayoutRemessa == c400) {
            ConferirEstrutura400(banco, linhas, nome);
            banco.LerRetorno400(linhas);
        } else {
            const TotaisDosLotes totais = ConferirEstrutura240(linhas, nome);
            qint64 titulos = 0, centavos = 0;
            const auto somar = [&](const TVorqTitulo& t) {
                ++titulos;
                centavos += qRound64(t.ValorDocumento * 100.0);
            };
            // Titles a receiver takes as they are finished are counted on their way to it.
            auto receptor = Boleto.ReceptorTitulos();
            if (receptor)
                Boleto.setReceptorTitulos([&](const TVorqTitulo& t) {
                    somar(t);
                    receptor(t);
                });
            const auto devolver = qScopeGuard([&] {
                if (receptor)
                    Boleto.setReceptorTitulos(receptor);
            });
            banco.LerRetorno240(linhas);
            for (const auto& t : Boleto.ListadeBoletos())
                somar(*t);
            try {
                ConferirTotais240(totais, titulos, centavos, nome);
            } catch (...) {
                Boleto.ListadeBoletos().Clear();   // none of a refused file's titles stays
                throw;
            }
        }
    } catch (const zel::cnab::ErroCnab& e) {
        throw EVorqBoleto(e.Mensagem());
    }
}

} // namespace

void LerRetornoLinhas(TVorqBoleto& Boleto, const QStringList& Linhas, const QString& Nome)
{
    LerLinhas(Boleto, Linhas, Nome, true);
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
    const QStringList linhas = SemBrancosNoFim(Linhas);
    if (linhas.isEmpty())
        return;  // the reader says the file is empty
    const QString& primeira = linhas.first();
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
    QStringList amostra = linhas.mid(0, LinhasDoCedente);
    if (linhas.size() > LinhasDoCedente)
        amostra.append(linhas.last());
    try {
        LerLinhas(copia, amostra, Nome, false);
    } catch (const zel::cnab::EInscricaoRetorno& e) {
        // Another document than the company's, and not even a valid one.
        throw EVorqBoleto(QStringLiteral("O arquivo de retorno %1 não é da conta escolhida: CNPJ/CPF do arquivo %2, da empresa %3 "
                                         "(os dígitos verificadores do CNPJ/CPF do arquivo não conferem). Favor verificar o "
                                         "arquivo e a conta.")
                              .arg(Nome, FormatarCNPJouCPF(e.Campo()), c.CNPJCPF()));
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

/*
 * Fetches the captcha image for a person's registration lookup, then posts the CPF, birth date and
 * typed answer and scrapes the returned page. Consulta validates the CPF locally first, turns
 * known error phrases in the reply into exceptions, then strips the tags and reads each field from
 * the line holding its label. Request and reply live in the TVorqHTTP base, so each call replaces
 * the previous body. Captcha comes first, since Consulta sends the answer the user read from its
 * image.
 */
#include "registrations/lookups/vorq_consulta_cpf.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/validation/validador.h"

namespace vorq {

using namespace VorqUtil;

void TVorqConsultaCPF::Captcha(QIODevice& Stream)
{
    HTTPGet(config.urlCPF + QLatin1String(CaminhoCaptcha));
    if (ResultCode() == 200) {
        Stream.write(RespostaBytes());
        Stream.seek(0);
    }
}

namespace {

// The value of a label: the first line holding it, the label blanked out, trimmed.
QString valorCPF(const QStringList& linhas, const QString& rotulo)
{
    // The label and its value must share a line: "Nome: ABC" gives "ABC", while a label alone on
    // its line gives an empty text. Only the first line holding the label counts, even when
    // nothing else is on it.
    for (const QString& l : linhas)
        if (l.contains(rotulo)) {
            QString v = l;
            v.replace(rotulo, QStringLiteral(" "));
            return v.trimmed();
        }
    return {};
}

} // namespace

bool TVorqConsultaCPF::Consulta(const QString& ACPF, const QString& DataNasc, const QString& ACaptcha,
                                bool ARemoverEspacosDuplos)
{
    const QString msg = MensagemValidacaoCPF(ACPF);
    if (!msg.isEmpty())
        throw EVorqConsultaCPFException(msg);

    // Form values are URL-encoded so that no typed text can add or change a field.
    const QString suf = config.sufixoCaptcha;
    const QString captcha = URLEncode(ACaptcha);
    // sufixoCaptcha extends the names of the token and text fields, not their values, and the same
    // answer goes out under both txtTexto and temptxtTexto.
    const QString corpo = QStringLiteral("tempTxtCPF=") + URLEncode(ACPF) + QLatin1Char('&') +
                          QStringLiteral("tempTxtNascimento=") + URLEncode(DataNasc) + QLatin1Char('&') +
                          QStringLiteral("temptxtToken") + suf + QLatin1Char('=') + URLEncode(FTokenCaptcha) + QLatin1Char('&') +
                          QStringLiteral("txtTexto") + suf + QLatin1Char('=') + captcha + QLatin1Char('&') +
                          QStringLiteral("temptxtTexto") + suf + QLatin1Char('=') + captcha + QLatin1Char('&') +
                          QStringLiteral("Enviar=Consultar");
    HTTPPost(config.urlCPF + QLatin1String(CaminhoConsulta), corpo.toUtf8(),
             QStringLiteral("application/x-www-form-urlencoded"));

    const QString resp = RespostaTexto();
    struct Erro { const char* frase; const char* mensagem; };
    static const Erro erros[] = {
        {"Os caracteres da imagem não foram preenchidos corretamente",
         "Os caracteres da imagem não foram preenchidos corretamente."},
        {"O número do CPF não é válido. Verifique se o mesmo foi digitado corretamente.", nullptr},
        {"Não existe no Cadastro de Pessoas Jurídicas o número de CPF informado. Verifique se o mesmo foi digitado corretamente.", nullptr},
        {"a. No momento não podemos atender a sua solicitação. Por favor tente mais tarde.",
         "Erro no site da receita federal. Tente mais tarde."},
    };
    // A null mensagem means the phrase itself is raised as the message. This runs before any field
    // is assigned, so a recognised error page leaves the previous result in place.
    for (const Erro& e : erros) {
        const QString frase = QString::fromUtf8(e.frase);
        if (resp.contains(frase))
            throw EVorqConsultaCPFException(e.mensagem ? QString::fromUtf8(e.mensagem) : frase);
    }

    QStringList linhas = RemoverTagsHTML(resp).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    RemoverLinhasVazias(linhas);
    CPF = TextoPlano(valorCPF(linhas, QStringLiteral("No do CPF:")));
    Nome = TextoPlano(valorCPF(linhas, QStringLiteral("Nome:")));
    DataNascimento = TextoPlano(valorCPF(linhas, QStringLiteral("Data de Nascimento:")));
    Situacao = TextoPlano(valorCPF(linhas, QStringLiteral("Situação Cadastral:")));
    DataInscricao = TextoPlano(valorCPF(linhas, QStringLiteral("Data da Inscrição:")));
    Emissao = TextoPlano(valorCPF(linhas, QStringLiteral("Comprovante emitido às:")));
    CodCtrlControle = TextoPlano(valorCPF(linhas, QStringLiteral("Código de controle do comprovante:")));
    DigitoVerificador = TextoPlano(valorCPF(linhas, QStringLiteral("Digito Verificador:")));

    // The name decides whether the page held a result. The fields are already overwritten here, so
    // after either exception they hold whatever this page gave.
    if (Nome.trimmed().isEmpty()) {
        if (!valorCPF(linhas, QStringLiteral("Data de nascimento informada")).isEmpty())
            throw EVorqConsultaCPFException(QStringLiteral("Data de nascimento divergente da base da Receita Federal."));
        throw EVorqConsultaCPFException(QStringLiteral("Não foi possível obter os dados."));
    }
    if (ARemoverEspacosDuplos)
        Nome = RemoverEspacosDuplos(Nome);
    return true;
}

} // namespace vorq

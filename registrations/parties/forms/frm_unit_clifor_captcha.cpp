#include "registrations/parties/forms/frm_unit_clifor_captcha.h"

#include "platform/dialogs/dialogs.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_Unit_ClieFor_Captcha::Tfrm_Unit_ClieFor_Captcha(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Unit_ClieFor_Captcha"));
    setWindowTitle(QStringLiteral("Pesquisar"));
    auto* v = new QVBoxLayout(this);
    Img_Captcha = new QLabel(this);
    Img_Captcha->setObjectName(QStringLiteral("Img_Captcha"));
    Img_Captcha->setMinimumSize(180, 50);
    v->addWidget(Img_Captcha);
    Lbl_AtualizarCaptcha = new QLabel(QStringLiteral("<a href=\"#\">Atualizar Captcha</a>"), this);
    Lbl_AtualizarCaptcha->setObjectName(QStringLiteral("Lbl_AtualizarCaptcha"));
    v->addWidget(Lbl_AtualizarCaptcha);
    v->addWidget(new QLabel(QStringLiteral("Digite o Captcha"), this));
    Edt_Captcha = new QLineEdit(this);
    Edt_Captcha->setObjectName(QStringLiteral("Edt_Captcha"));
    v->addWidget(Edt_Captcha);
    auto* h = new QHBoxLayout;
    Btn_Consultar = new QPushButton(QStringLiteral("Consultar"), this);
    Btn_Consultar->setObjectName(QStringLiteral("Btn_Consultar"));
    Btn_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    Btn_Cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
    h->addStretch(1);
    h->addWidget(Btn_Consultar);
    h->addWidget(Btn_Cancelar);
    v->addLayout(h);
    connect(Lbl_AtualizarCaptcha, &QLabel::linkActivated, this, [this] { AtualizarCaptcha(); });
    connect(Btn_Consultar, &QPushButton::clicked, this, [this] { Btn_ConsultarClick(); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Btn_CancelarClick(); });
}

std::function<int(Tfrm_Unit_ClieFor_Captcha&)>& Tfrm_Unit_ClieFor_Captcha::Simulador()
{
    static std::function<int(Tfrm_Unit_ClieFor_Captcha&)> s;
    return s;
}

int Tfrm_Unit_ClieFor_Captcha::Executar()
{
    // The image is fetched before the window opens: a page that could not be read leaves nothing
    // to type, so the window would only stand empty.
    if (!AtualizarCaptcha())
        return QDialog::Rejected;
    if (Simulador())
        return Simulador()(*this);
    return exec();
}

QString Tfrm_Unit_ClieFor_Captcha::captcha() const { return Edt_Captcha->text(); }

bool Tfrm_Unit_ClieFor_Captcha::AtualizarCaptcha()
{
    // The image stays in memory: nothing is written to the program's folder.
    QByteArray dados;
    QBuffer b(&dados);
    b.open(QIODevice::ReadWrite);
    try {
        if (TipoPessoa != QStringLiteral("Física")) {
            ConsultaCNPJ.Captcha(b);
        } else {
            ConsultaCPF.Captcha(b);
            Edt_Captcha->clear();
        }
    } catch (const std::exception& e) {
        Img_Captcha->clear();
        zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        return false;
    }
    QPixmap p;
    p.loadFromData(dados);
    Img_Captcha->setPixmap(p);
    return true;
}

void Tfrm_Unit_ClieFor_Captcha::Btn_ConsultarClick()
{
    if (Edt_Captcha->text().isEmpty()) {
        zel::ui::Dialogs::instance().information(QStringLiteral("O Captcha é de preenchimento obrigatório."));
        Edt_Captcha->setFocus();
        return;
    }
    accept();
}

void Tfrm_Unit_ClieFor_Captcha::Btn_CancelarClick() { reject(); }
